// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A signed-in session: the tokens, when the access token expires, and the user it belongs to.
struct Session {
    QString accessToken;
    QString refreshToken;
    qint64 expiresAt = 0; // seconds since the epoch
    qint64 expiresIn = 0; // the access token's lifetime in seconds
    QString userId;
    std::optional<QString> email;

    // From the answer of a sign-in or a refresh; throws BackendError when it carries no session.
    static Session fromTokenResponse(const QJsonObject& response);

    // The stored form, and back; an unreadable text gives none.
    QByteArray toJson() const;
    static std::optional<Session> fromJson(const QByteArray& text);

    // Seconds before expiry at which the session is refreshed: a minute, or half the lifetime of
    // a shorter-lived token.
    qint64 refreshMargin() const;
};
