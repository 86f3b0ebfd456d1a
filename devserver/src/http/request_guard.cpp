// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "request_guard.h"

#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
    }
}

QByteArray closingResponse(const ApiResponse& response)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    return bytes + response.body;
}

} // namespace

RequestGuard::RequestGuard(QTcpSocket* socket, QObject* httpServer, const RequestAdmission& admission)
    : QObject(socket), _socket(socket), _httpServer(httpServer), _admission(admission)
{
    connect(socket, &QIODevice::readyRead, this, &RequestGuard::inspect);
}

void RequestGuard::inspect()
{
    try {
        if (_refused) {
            discardInput();
            return;
        }
        // QAbstractHttpServer reads each request inside a read transaction that it commits when the
        // request is complete, so no transaction means that a new request begins here.
        if (!_socket->isTransactionStarted())
            _admitted = false;
        if (_admitted)
            meterChunkedBody();
        else
            admitOrRefuse();
    } catch (const std::exception& error) {
        qWarning().noquote() << "dropping a connection:" << error.what();
        _refused = true;
        _socket->abort();
    }
}

void RequestGuard::admitOrRefuse()
{
    const QByteArray start = currentRequestBytes();
    const std::optional<RequestHead> head = RequestHead::parse(start);
    if (!head) {
        if (start.size() > RequestAdmission::maxHeadBytes)
            refuse(RequestAdmission::headTooLarge());
        return;
    }
    if (auto refusal = _admission.refusal(*head)) {
        refuse(*refusal);
        return;
    }
    _admitted = true;
    _path = head->request.path;
    _chunkedBody.reset();
    if (head->chunked) {
        _chunkedBody.emplace(RequestAdmission::bodyLimit(_path));
        judge(_chunkedBody->feed(QByteArrayView(start).sliced(head->size)));
    }
}

void RequestGuard::meterChunkedBody()
{
    if (!_chunkedBody)
        return;
    // The server reads all that has arrived at every turn, so what is unread now is new.
    judge(_chunkedBody->feed(_socket->peek(_socket->bytesAvailable())));
}

void RequestGuard::judge(ChunkedBody::Verdict verdict)
{
    switch (verdict) {
    case ChunkedBody::Verdict::Incomplete: return;
    case ChunkedBody::Verdict::Complete: _chunkedBody.reset(); return;
    case ChunkedBody::Verdict::TooLarge: refuse(RequestAdmission::bodyTooLarge(_path)); return;
    case ChunkedBody::Verdict::Malformed: refuse(RequestAdmission::badFraming()); return;
    }
}

QByteArray RequestGuard::currentRequestBytes()
{
    if (!_socket->isTransactionStarted())
        return _socket->peek(_socket->bytesAvailable());
    // The server has read part of the request already: step back to where its transaction began,
    // look, and read forward again to where it was.
    const qint64 unread = _socket->bytesAvailable();
    _socket->rollbackTransaction();
    const qint64 consumed = _socket->bytesAvailable() - unread;
    const QByteArray start = _socket->peek(_socket->bytesAvailable());
    _socket->startTransaction();
    _socket->read(consumed);
    return start;
}

void RequestGuard::refuse(const ApiResponse& response)
{
    _refused = true;
    if (_httpServer)
        disconnect(_socket, &QIODevice::readyRead, _httpServer, nullptr);
    discardInput();
    _socket->write(closingResponse(response));
    QTimer::singleShot(lingerMs, _socket, [socket = _socket] { socket->disconnectFromHost(); });
}

void RequestGuard::discardInput()
{
    if (_socket->isTransactionStarted())
        _socket->commitTransaction();
    _socket->skip(_socket->bytesAvailable());
}

GuardedTcpServer::GuardedTcpServer(const RequestAdmission& admission, QObject* httpServer)
    : _admission(admission), _httpServer(httpServer)
{}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        qWarning().noquote() << "cannot take a connection:" << socket->errorString();
        delete socket;
        ::close(int(descriptor));
        return;
    }
    new RequestGuard(socket, _httpServer, _admission);
    addPendingConnection(socket);
}
