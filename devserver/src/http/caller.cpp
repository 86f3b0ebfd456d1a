// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "caller.h"

#include <QJsonObject>

Caller Caller::anonymous() { return Caller{QStringLiteral("anon"), QJsonObject{{"role", "anon"}}, {}}; }

CallerResolver::CallerResolver(const Jwt& jwt, QString publishableKey) : _jwt(jwt), _publishableKey(std::move(publishableKey)) {}

std::optional<ApiResponse> CallerResolver::rejectApiKey(const ApiRequest& request) const
{
    QString key = QString::fromUtf8(request.header("apikey"));
    if (key.isEmpty())
        key = request.queryValue(QStringLiteral("apikey"));
    if (key.isEmpty()) {
        return ApiResponse::json(401,
                                 QJsonObject{{"message", "No API key found in request"},
                                             {"hint", "No `apikey` request header or url param was found."}});
    }
    if (key != _publishableKey) {
        return ApiResponse::json(401,
                                 QJsonObject{{"message", "Invalid API key"},
                                             {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    }
    return std::nullopt;
}

std::variant<Caller, Jwt::Rejected> CallerResolver::resolve(const ApiRequest& request) const
{
    const QString token = bearerToken(request);
    if (token.isEmpty() || token == _publishableKey)
        return Caller::anonymous();
    return resolveToken(token);
}

std::variant<Caller, Jwt::Rejected> CallerResolver::resolveToken(const QString& token) const
{
    auto verified = _jwt.verify(token);
    if (auto* rejected = std::get_if<Jwt::Rejected>(&verified))
        return *rejected;
    const QJsonObject claims = std::get<QJsonObject>(verified);
    const QString role = claims.value("role").toString();
    // Only the two API roles may be assumed through a token.
    if (role != QLatin1String("anon") && role != QLatin1String("authenticated"))
        return Jwt::Rejected{Jwt::Failure::Malformed};
    return Caller{role, claims, token};
}

QString CallerResolver::bearerToken(const ApiRequest& request)
{
    const QByteArray value = request.header("authorization").trimmed();
    if (!value.toLower().startsWith("bearer "))
        return {};
    return QString::fromUtf8(value.mid(7).trimmed());
}
