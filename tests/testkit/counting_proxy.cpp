// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counting_proxy.h"

#include <QHostAddress>

CountingProxy::CountingProxy(const QUrl& target, QObject* parent) : QObject(parent), _target(target)
{
    if (!_server.listen(QHostAddress::LocalHost, 0))
        qFatal("the counting proxy cannot listen: %s", qPrintable(_server.errorString()));
    _url = target;
    _url.setPort(_server.serverPort());
    connect(&_server, &QTcpServer::newConnection, this, &CountingProxy::accept);
}

void CountingProxy::accept()
{
    // What the client writes before the relay's own connection is up waits in that socket's buffer.
    while (QTcpSocket* client = _server.nextPendingConnection()) {
        auto* upstream = new QTcpSocket(client);
        connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
            const QByteArray bytes = client->readAll();
            _sent += bytes.size();
            upstream->write(bytes);
        });
        connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
            const QByteArray bytes = upstream->readAll();
            _received += bytes.size();
            client->write(bytes);
        });
        connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
            upstream->disconnectFromHost();
            client->deleteLater();
        });
        upstream->connectToHost(QHostAddress::LocalHost, quint16(_target.port()));
    }
}
