// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth_service.h"

AuthService::AuthService(AuthClient& client, QObject* parent) : QObject(parent), _client(client)
{
    connect(&_client, &AuthClient::authEvent, this, &AuthService::changed);
    connect(&_client, &AuthClient::sessionEnded, this, &AuthService::sessionEnded);
}

std::optional<BackendUser> AuthService::user() const
{
    const std::optional<Session> current = session();
    if (!current)
        return std::nullopt;
    return BackendUser{current->userId, current->email};
}

std::optional<QString> AuthService::email() const
{
    const std::optional<BackendUser> current = user();
    return current ? current->email : std::nullopt;
}

QCoro::Task<> AuthService::requestOtp(QString email) { return _client.requestOtp(normalisedEmail(email)); }

QCoro::Task<> AuthService::verifyOtp(QString email, QString code)
{
    return _client.verifyOtp(normalisedEmail(email), code.trimmed());
}

QCoro::Task<> AuthService::signOut() { return _client.signOut(); }
