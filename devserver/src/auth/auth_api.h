// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/attempt_limiter.h"
#include "auth/auth_settings.h"
#include "auth/jwt.h"
#include "auth/otp_mailbox.h"
#include "http/api_message.h"
#include "http/caller.h"
#include "pg/pg_connection.h"

#include <QJsonObject>

// The auth service under /auth/v1: e-mail one-time codes, sessions with rotating refresh
// tokens, sign-out and the current user. Users and sessions live in the auth schema. Wrong codes
// are limited per address and per client as the hosted service limits them.
class AuthApi : public ApiService {
public:
    AuthApi(PgConnection& admin, const Jwt& jwt, OtpMailbox& mailbox, const AuthSettings& settings, QString issuer);

    bool serves(const QString& path) const override;
    ApiResponse handle(const ApiRequest& request) override;

private:
    ApiResponse dispatch(const ApiRequest& request);
    ApiResponse requestCode(const ApiRequest& request);
    ApiResponse verifyCode(const ApiRequest& request);
    ApiResponse refresh(const ApiRequest& request);
    ApiResponse logout(const ApiRequest& request);
    ApiResponse currentUser(const ApiRequest& request);

    // The claims of the request's bearer token whose session still exists.
    QJsonObject authenticatedClaims(const ApiRequest& request);
    QString ensureUser(const QString& email, bool mayCreate);
    ApiResponse issueSession(const QString& userId, const QString& sessionId);
    QString newRefreshToken(const QString& userId, const QString& sessionId);
    QJsonObject userObject(const QString& userId);

    PgConnection& _admin;
    const Jwt& _jwt;
    OtpMailbox& _mailbox;
    const AuthSettings& _settings;
    AttemptLimiter _attempts;
    QString _issuer;
};
