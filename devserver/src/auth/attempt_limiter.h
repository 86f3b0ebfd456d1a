// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/auth_settings.h"

#include <QHash>
#include <QString>

// Counts wrong one-time codes per key (an address, or a client's network address) as the hosted
// service limits verification: a burst of attempts, then one more each time the hourly rate allows.
// Once a key has used its attempts, every verification for it is refused until time frees one, the
// right code included, so that codes cannot be guessed within a code's lifetime.
class AttemptLimiter {
public:
    explicit AttemptLimiter(const AuthSettings& settings);

    // True when the key has an attempt left now.
    bool allows(const QString& key);
    // Spends one attempt of the key, for a wrong code.
    void spend(const QString& key);

private:
    struct Bucket {
        double attempts = 0;
        qint64 updatedAtMs = 0;
    };

    void refill(Bucket& bucket) const;

    const AuthSettings& _settings;
    QHash<QString, Bucket> _buckets;
};
