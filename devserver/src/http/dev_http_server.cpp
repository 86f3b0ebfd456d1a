// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dev_http_server.h"

#include "http/request_guard.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {

const QString realtimePath = QStringLiteral("/realtime/v1/websocket");

ApiResponse internalError() { return ApiResponse::json(500, QJsonObject{{"message", "Internal Server Error"}}); }

QString methodName(QHttpServerRequest::Method method)
{
    return QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method))).toUpper();
}

} // namespace

DevHttpServer::DevHttpServer(const CallerResolver& callers, FaultInjector& faults, RealtimeHub& hub)
    : _callers(callers), _admission(callers), _faults(faults), _hub(hub)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections())
            _hub.accept(nextPendingWebSocketConnection());
    });
}

void DevHttpServer::addService(ApiService& service) { _services.push_back(&service); }

quint16 DevHttpServer::serve(const QHostAddress& address, quint16 port)
{
    auto tcpServer = std::make_unique<GuardedTcpServer>(_admission, this);
    if (!tcpServer->listen(address, port))
        return 0;
    bind(tcpServer.get());
    return tcpServer.release()->serverPort();
}

bool DevHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (request.value(QByteArrayLiteral("upgrade")).compare("websocket", Qt::CaseInsensitive) == 0)
        return acceptUpgrade(apiRequestOf(request));
    try {
        respond(request, socket);
    } catch (...) {
        qWarning().noquote() << "a request failed beyond its service";
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, internalError());
    }
    return true;
}

void DevHttpServer::respond(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const ApiRequest apiRequest = apiRequestOf(request);
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const ApiResponse response = answer(apiRequest);
    if (_faults.takeDrop(apiRequest)) {
        socket->abort();
        return;
    }
    const int delay = _faults.takeDelay(apiRequest);
    if (delay <= 0)
        write(*responder, response);
    else
        QTimer::singleShot(delay, this, [responder, response, client = QPointer<QTcpSocket>(socket)] {
            if (client && client->isOpen())
                write(*responder, response);
        });
}

void DevHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder,
          _refusedUpgrade.value_or(ApiResponse::json(404, QJsonObject{{"message", "no Route matched with those values"}})));
    _refusedUpgrade.reset();
}

ApiRequest DevHttpServer::apiRequestOf(const QHttpServerRequest& request)
{
    ApiRequest apiRequest;
    apiRequest.method = methodName(request.method());
    apiRequest.path = request.url().path(QUrl::FullyDecoded);
    apiRequest.query = ApiRequest::parseQuery(request.url().query(QUrl::FullyEncoded).toUtf8());
    for (const auto& [name, value] : request.headers())
        apiRequest.headers.insert(name.toLower(), value);
    apiRequest.body = request.body();
    apiRequest.peer = request.remoteAddress();
    return apiRequest;
}

bool DevHttpServer::acceptUpgrade(const ApiRequest& request)
{
    // A refused upgrade is answered by missingHandler, which QAbstractHttpServer calls next.
    if (request.path != realtimePath)
        return false;
    _refusedUpgrade = _faults.takeFailure(request);
    if (!_refusedUpgrade)
        _refusedUpgrade = gatewayRejection(request);
    return !_refusedUpgrade;
}

ApiResponse DevHttpServer::answer(const ApiRequest& request)
{
    if (auto failure = _faults.takeFailure(request))
        return *failure;
    if (auto rejection = gatewayRejection(request))
        return *rejection;
    for (ApiService* service : _services) {
        if (!service->serves(request.path))
            continue;
        try {
            return service->handle(request);
        } catch (const std::exception& error) {
            qWarning().noquote() << request.method << request.path << "failed:" << error.what();
            return internalError();
        } catch (...) {
            qWarning().noquote() << request.method << request.path << "failed";
            return internalError();
        }
    }
    return ApiResponse::json(404, QJsonObject{{"message", "no Route matched with those values"}});
}

std::optional<ApiResponse> DevHttpServer::gatewayRejection(const ApiRequest& request) const
{
    if (RequestAdmission::behindGateway(request.path))
        return _callers.rejectApiKey(request);
    return std::nullopt;
}

void DevHttpServer::write(QHttpServerResponder& responder, const ApiResponse& response)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto& [name, value] : response.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeBody(response.body);
}
