// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "http_transport.h"

#include "backend_error.h"
#include "backend_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QCoroNetworkReply>

#include <QPointer>
#include <QScopeGuard>

namespace {

QString firstText(const QJsonObject& body, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

QString unreachable(const QNetworkReply& reply, std::chrono::milliseconds timeout)
{
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        return QStringLiteral("Servern svarade inte inom %1 sekunder").arg(timeout.count() / 1000.0);
    return backend_messages::forNetworkError(reply.error(), reply.errorString());
}

} // namespace

QJsonValue HttpResponse::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        throw BackendError(QStringLiteral("Servern svarade med något annat än JSON (status %1)").arg(status), status);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

void HttpResponse::raise() const
{
    const QJsonObject error = QJsonDocument::fromJson(body).object();
    QString code = error.value(QLatin1String("code")).isString() ? error.value(QLatin1String("code")).toString()
                                                                 : error.value(QLatin1String("error_code")).toString();
    // The storage service answers 400 for most errors and puts the real status in the body.
    const int realStatus = error.value(QLatin1String("statusCode")).toString().toInt();
    const int effective = realStatus > 0 ? realStatus : status;
    const QString message = firstText(error, {"msg", "message", "error_description", "error"});
    throw BackendError(backend_messages::forAnswer(effective, code, message), effective, code);
}

HttpTransport::HttpTransport(BackendConfig config, std::chrono::milliseconds timeout)
    : _config(std::move(config)), _timeout(timeout)
{}

QUrl HttpTransport::url(const QString& path, const QueryList& query) const
{
    QUrl result = _config.url;
    result.setPath(_config.url.path() + path);
    QByteArray encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    if (!encoded.isEmpty())
        result.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return result;
}

QCoro::Task<HttpResponse> HttpTransport::send(HttpRequest request)
{
    QNetworkRequest outgoing(url(request.path, request.query));
    outgoing.setTransferTimeout(int(_timeout.count()));
    outgoing.setRawHeader("apikey", _config.key.toUtf8());
    if (!request.bearer.isEmpty())
        outgoing.setRawHeader("Authorization", "Bearer " + request.bearer.toUtf8());
    if (!request.contentType.isEmpty())
        outgoing.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : request.headers)
        outgoing.setRawHeader(name, value);
    // The network manager owns its replies and deletes them when it goes first.
    QPointer<QNetworkReply> reply = _network.sendCustomRequest(outgoing, request.method, request.body);
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply)
        throw BackendError(QStringLiteral("Anropet avbröts"));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool cutOff = reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError;
    if (!status.isValid() || cutOff)
        throw BackendError(unreachable(*reply, _timeout));
    co_return HttpResponse{status.toInt(), reply->readAll()};
}

QCoro::Task<HttpResponse> HttpTransport::expectOk(HttpRequest request)
{
    HttpResponse response = co_await send(std::move(request));
    if (!response.ok())
        response.raise();
    co_return response;
}
