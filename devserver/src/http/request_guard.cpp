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
    const QByteArray start = currentRequestStart();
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
    _chunkedBudget = head->chunked ? std::optional<qint64>(RequestAdmission::bodyLimit(_path)) : std::nullopt;
    meterChunkedBody();
}

void RequestGuard::meterChunkedBody()
{
    if (!_chunkedBudget)
        return;
    // The server reads all that has arrived at every turn, so what is unread now is new.
    *_chunkedBudget -= _socket->bytesAvailable();
    if (*_chunkedBudget < 0)
        refuse(RequestAdmission::bodyTooLarge(_path));
}

QByteArray RequestGuard::currentRequestStart()
{
    const qint64 peekSize = RequestAdmission::maxHeadBytes + 1;
    if (!_socket->isTransactionStarted())
        return _socket->peek(peekSize);
    // The server has read part of the head already: step back to where its transaction began,
    // look, and read forward again to where it was. That part is shorter than the head limit,
    // or the request would have been refused.
    const qint64 unread = _socket->bytesAvailable();
    _socket->rollbackTransaction();
    const qint64 consumed = _socket->bytesAvailable() - unread;
    const QByteArray start = _socket->peek(peekSize);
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
