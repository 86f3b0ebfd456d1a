// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "backend_error.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

std::optional<QString> optionalText(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

} // namespace

Session Session::fromTokenResponse(const QJsonObject& response)
{
    const QJsonObject user = response.value(QLatin1String("user")).toObject();
    Session session{response.value(QLatin1String("access_token")).toString(),
                    response.value(QLatin1String("refresh_token")).toString(),
                    qint64(response.value(QLatin1String("expires_at")).toDouble()),
                    qint64(response.value(QLatin1String("expires_in")).toDouble()),
                    user.value(QLatin1String("id")).toString(),
                    optionalText(user.value(QLatin1String("email")))};
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.userId.isEmpty() || session.expiresIn <= 0)
        throw BackendError(QStringLiteral("Servern svarade utan någon session"));
    if (session.expiresAt <= 0)
        session.expiresAt = QDateTime::currentSecsSinceEpoch() + session.expiresIn;
    return session;
}

QByteArray Session::toJson() const
{
    QJsonObject user{{"id", userId}};
    if (email)
        user.insert("email", *email);
    const QJsonObject stored{{"access_token", accessToken},
                             {"refresh_token", refreshToken},
                             {"expires_at", double(expiresAt)},
                             {"expires_in", double(expiresIn)},
                             {"user", user}};
    return QJsonDocument(stored).toJson(QJsonDocument::Compact);
}

std::optional<Session> Session::fromJson(const QByteArray& text)
{
    try {
        return fromTokenResponse(QJsonDocument::fromJson(text).object());
    } catch (const BackendError&) {
        return std::nullopt;
    }
}

qint64 Session::refreshMargin() const { return std::min<qint64>(60, expiresIn / 2); }
