// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devtools_api.h"

#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QJsonObject>
#include <stdexcept>

namespace {

const QString prefix = QStringLiteral("/devserver/v1/");

class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ApiResponse message(int status, const QString& text) { return ApiResponse::json(status, QJsonObject{{"message", text}}); }

int integer(const QJsonObject& body, const QString& key, int fallback, int minimum, int maximum)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined())
        return fallback;
    const double number = value.toDouble(-1.0);
    if (!value.isDouble() || number != double(qint64(number)) || number < minimum || number > maximum)
        throw BadRequest(
            QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(minimum).arg(maximum).toStdString());
    return int(number);
}

QString pathPrefix(const QJsonObject& body, bool required)
{
    const QString path = body.value("path").toString(required ? QString() : QStringLiteral("/"));
    if (!path.startsWith('/'))
        throw BadRequest("\"path\" must be a path beginning with \"/\"");
    return path;
}

} // namespace

DevToolsApi::DevToolsApi(OtpMailbox& mailbox, FaultInjector& faults, RealtimeHub& hub, AuthSettings& settings)
    : _mailbox(mailbox), _faults(faults), _hub(hub), _settings(settings)
{}

bool DevToolsApi::serves(const QString& path) const { return path.startsWith(prefix); }

ApiResponse DevToolsApi::handle(const ApiRequest& request)
{
    if (!request.peer.isLoopback())
        return message(403, QStringLiteral("The devserver's tools answer on loopback only"));
    const QString endpoint = request.path.mid(prefix.size());
    if (request.method == QLatin1String("GET") && endpoint == QLatin1String("otp"))
        return latestCode(request);
    if (request.method != QLatin1String("POST"))
        return message(404, QStringLiteral("Not Found"));
    const QJsonDocument document = QJsonDocument::fromJson(request.body.isEmpty() ? "{}" : request.body);
    if (!document.isObject())
        return message(400, QStringLiteral("The body must be a JSON object"));
    const QJsonObject body = document.object();
    try {
        if (endpoint == QLatin1String("fail"))
            return addFailure(body);
        if (endpoint == QLatin1String("drop"))
            return addDrop(body);
        if (endpoint == QLatin1String("delay"))
            return addDelay(body);
        if (endpoint == QLatin1String("settings"))
            return changeSettings(body);
    } catch (const BadRequest& error) {
        return message(400, QString::fromStdString(error.what()));
    }
    if (endpoint == QLatin1String("close-websockets")) {
        _hub.closeAll();
        return ApiResponse::json(200, QJsonObject{});
    }
    if (endpoint == QLatin1String("reset")) {
        _faults.reset();
        return ApiResponse::json(200, QJsonObject{});
    }
    return message(404, QStringLiteral("Not Found"));
}

ApiResponse DevToolsApi::latestCode(const ApiRequest& request) const
{
    const QString email = request.queryValue(QStringLiteral("email")).trimmed().toLower();
    const auto code = _mailbox.latestCode(email);
    if (!code)
        return message(404, QStringLiteral("No code has been sent to this address"));
    return ApiResponse::json(200, QJsonObject{{"email", email}, {"code", *code}});
}

ApiResponse DevToolsApi::addFailure(const QJsonObject& body)
{
    FaultInjector::Failure failure{pathPrefix(body, true), body.value("method").toString().toUpper(),
                                   integer(body, "status", 500, 400, 599), integer(body, "count", 1, 1, 1000000)};
    if (!QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(failure.status))
        throw BadRequest("\"status\" must be a standard HTTP status");
    _faults.addFailure(failure);
    return ApiResponse::json(200, QJsonObject{});
}

ApiResponse DevToolsApi::addDrop(const QJsonObject& body)
{
    _faults.addDrop({pathPrefix(body, true), body.value("method").toString().toUpper(), integer(body, "count", 1, 1, 1000000)});
    return ApiResponse::json(200, QJsonObject{});
}

ApiResponse DevToolsApi::addDelay(const QJsonObject& body)
{
    FaultInjector::Delay delay{pathPrefix(body, false), integer(body, "milliseconds", 0, 0, 600000),
                               integer(body, "count", -1, 1, 1000000)};
    _faults.addDelay(delay);
    return ApiResponse::json(200, QJsonObject{});
}

ApiResponse DevToolsApi::changeSettings(const QJsonObject& body)
{
    _settings.otpCooldownSeconds = integer(body, "otp_cooldown_seconds", _settings.otpCooldownSeconds, 0, 86400);
    _settings.otpTtlSeconds = integer(body, "otp_ttl_seconds", _settings.otpTtlSeconds, 1, 86400);
    _settings.accessTokenTtlSeconds = integer(body, "access_token_ttl_seconds", _settings.accessTokenTtlSeconds, 1, 604800);
    _settings.verifyBurst = integer(body, "verify_burst", _settings.verifyBurst, 0, 1000000000);
    _settings.verifyAttemptsPerHour = integer(body, "verify_attempts_per_hour", _settings.verifyAttemptsPerHour, 0, 1000000000);
    return ApiResponse::json(200,
                             QJsonObject{{"otp_cooldown_seconds", _settings.otpCooldownSeconds},
                                         {"otp_ttl_seconds", _settings.otpTtlSeconds},
                                         {"access_token_ttl_seconds", _settings.accessTokenTtlSeconds},
                                         {"verify_burst", _settings.verifyBurst},
                                         {"verify_attempts_per_hour", _settings.verifyAttemptsPerHour}});
}
