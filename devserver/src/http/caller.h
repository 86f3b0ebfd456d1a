// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/jwt.h"
#include "http/api_message.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

// Who is asking: the database role a request runs as and the claims it carries.
struct Caller {
    QString role;
    QJsonObject claims;
    QString accessToken;

    bool isAnonymous() const { return role == QLatin1String("anon"); }
    QString userId() const { return claims.value("sub").toString(); }
    static Caller anonymous();
};

// The checks every API request passes: the project key, then the bearer token.
class CallerResolver {
public:
    CallerResolver(const Jwt& jwt, QString publishableKey);

    // The gateway's answer when the request carries no or the wrong project key.
    std::optional<ApiResponse> rejectApiKey(const ApiRequest& request) const;
    // An absent bearer, or the project key itself as the bearer, is the anonymous caller.
    std::variant<Caller, Jwt::Rejected> resolve(const ApiRequest& request) const;
    std::variant<Caller, Jwt::Rejected> resolveToken(const QString& token) const;

    static QString bearerToken(const ApiRequest& request);

private:
    const Jwt& _jwt;
    QString _publishableKey;
};
