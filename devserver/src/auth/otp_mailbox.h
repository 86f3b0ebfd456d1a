// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/auth_settings.h"

#include <QHash>
#include <QString>
#include <optional>

// Stands in for e-mail: keeps the latest one-time code sent to each address.
class OtpMailbox {
public:
    explicit OtpMailbox(const AuthSettings& settings);

    // Seconds the address still has to wait before a new code may be sent; 0 when it may.
    int secondsUntilNextSend(const QString& email) const;
    // Makes a new six-digit code for the address, replacing the previous one.
    QString send(const QString& email);
    // True once for the address's current, unexpired code; the code is spent by it.
    bool redeem(const QString& email, const QString& code);
    std::optional<QString> latestCode(const QString& email) const;

private:
    struct Letter {
        QString code;
        qint64 sentAtMs = 0;
        bool spent = false;
    };

    const AuthSettings& _settings;
    QHash<QString, Letter> _letters;
};
