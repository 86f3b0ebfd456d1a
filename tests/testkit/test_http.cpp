// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_http.h"

#include "devserver_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

QJsonValue HttpReply::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray HttpReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestHttp::TestHttp(QUrl base, QString key) : _base(std::move(base)), _key(std::move(key)) {}

HttpReply TestHttp::send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body, const Headers& headers,
                         const QString& bearer, bool withKey)
{
    QNetworkRequest request(QUrl(_base.toString() + pathAndQuery));
    request.setTransferTimeout(30000);
    if (withKey)
        request.setRawHeader("apikey", _key.toUtf8());
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = _network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpReply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                     reply->rawHeaderPairs()};
    reply->deleteLater();
    return result;
}

HttpReply TestHttp::get(const QString& pathAndQuery, const QString& bearer, const Headers& headers)
{
    return send("GET", pathAndQuery, {}, headers, bearer);
}

HttpReply TestHttp::postJson(const QString& pathAndQuery, const QJsonValue& body, const QString& bearer, const Headers& headers)
{
    const QJsonDocument document = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    return send("POST", pathAndQuery, document.toJson(QJsonDocument::Compact), headers, bearer);
}

QString TestHttp::latestCode(const QString& email)
{
    const HttpReply reply = get(QStringLiteral("/devserver/v1/otp?email=") + QUrl::toPercentEncoding(email));
    return reply.object().value("code").toString();
}

SignedInUser TestHttp::signIn(const QString& email)
{
    SignedInUser user{email, {}, {}, {}};
    const HttpReply requested = postJson(QStringLiteral("/auth/v1/otp"), QJsonObject{{"email", email}});
    if (requested.status != 200) {
        QTest::qFail(qPrintable("OTP request failed: " + requested.body), __FILE__, __LINE__);
        return user;
    }
    const HttpReply verified = postJson(QStringLiteral("/auth/v1/verify"),
                                        QJsonObject{{"email", email}, {"token", latestCode(email)}, {"type", "email"}});
    if (verified.status != 200) {
        QTest::qFail(qPrintable("verify failed: " + verified.body), __FILE__, __LINE__);
        return user;
    }
    const QJsonObject session = verified.object();
    user.id = session.value("user").toObject().value("id").toString();
    user.accessToken = session.value("access_token").toString();
    user.refreshToken = session.value("refresh_token").toString();
    return user;
}

namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

QString forgeToken(const QJsonObject& claims)
{
    const QByteArray input
        = QJsonDocument(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}}).toJson(QJsonDocument::Compact).toBase64(base64Url) + '.'
        + QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(base64Url);
    const QByteArray signature = QMessageAuthenticationCode::hash(input, DevServerProcess::jwtSecret, QCryptographicHash::Sha256);
    return QString::fromLatin1(input + '.' + signature.toBase64(base64Url));
}

QJsonObject tokenClaims(const QString& token)
{
    const QByteArray payload = token.toLatin1().split('.').value(1);
    return QJsonDocument::fromJson(QByteArray::fromBase64(payload, base64Url)).object();
}
