// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "otp_mailbox.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <openssl/crypto.h>

OtpMailbox::OtpMailbox(const AuthSettings& settings) : _settings(settings) {}

int OtpMailbox::secondsUntilNextSend(const QString& email) const
{
    const auto letter = _letters.constFind(email);
    if (letter == _letters.cend())
        return 0;
    const qint64 waitedMs = QDateTime::currentMSecsSinceEpoch() - letter->sentAtMs;
    const qint64 remainingMs = qint64(_settings.otpCooldownSeconds) * 1000 - waitedMs;
    return remainingMs > 0 ? int((remainingMs + 999) / 1000) : 0;
}

QString OtpMailbox::send(const QString& email)
{
    const quint32 number = QRandomGenerator::system()->bounded(1000000u);
    const QString code = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
    _letters.insert(email, Letter{code, QDateTime::currentMSecsSinceEpoch(), false});
    return code;
}

bool OtpMailbox::redeem(const QString& email, const QString& code)
{
    const auto letter = _letters.find(email);
    if (letter == _letters.end() || letter->spent)
        return false;
    const bool expired = QDateTime::currentMSecsSinceEpoch() - letter->sentAtMs > qint64(_settings.otpTtlSeconds) * 1000;
    const QByteArray given = code.toUtf8();
    const QByteArray expected = letter->code.toUtf8();
    const bool matches
        = given.size() == expected.size() && CRYPTO_memcmp(given.constData(), expected.constData(), size_t(given.size())) == 0;
    if (expired || !matches)
        return false;
    letter->spent = true;
    return true;
}

std::optional<QString> OtpMailbox::latestCode(const QString& email) const
{
    const auto letter = _letters.constFind(email);
    if (letter == _letters.cend())
        return std::nullopt;
    return letter->code;
}
