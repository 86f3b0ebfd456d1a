// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempt_limiter.h"

#include <QDateTime>

#include <algorithm>

AttemptLimiter::AttemptLimiter(const AuthSettings& settings) : _settings(settings) {}

bool AttemptLimiter::allows(const QString& key)
{
    const auto found = _buckets.find(key);
    if (found == _buckets.end())
        return _settings.verifyBurst >= 1;
    refill(*found);
    return found->attempts >= 1;
}

void AttemptLimiter::spend(const QString& key)
{
    // Only keys that sent a wrong code are kept, so what is kept grows with the attempts refused.
    auto found = _buckets.find(key);
    if (found == _buckets.end())
        found = _buckets.insert(key, Bucket{double(_settings.verifyBurst), QDateTime::currentMSecsSinceEpoch()});
    refill(*found);
    found->attempts = std::max(0.0, found->attempts - 1);
}

void AttemptLimiter::refill(Bucket& bucket) const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const double earned = double(now - bucket.updatedAtMs) * _settings.verifyAttemptsPerHour / 3'600'000.0;
    bucket.attempts = std::min(double(_settings.verifyBurst), bucket.attempts + earned);
    bucket.updatedAtMs = now;
}
