// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_fixture.h"

#include <QTcpSocket>
#include <QTest>

std::unique_ptr<BackendClient> clientFor(const QUrl& url, const QString& key, const QString& sessionFile,
                                         std::chrono::milliseconds timeout)
{
    return std::make_unique<BackendClient>(BackendConfig::make(url.toString(), key),
                                           std::make_unique<FileSessionStore>(sessionFile), timeout);
}

std::unique_ptr<BackendClient> clientFor(DevServerSession& server, const QString& sessionFile, std::chrono::milliseconds timeout)
{
    return clientFor(server.url(), server.key(), sessionFile, timeout);
}

void signInThroughMailbox(AuthService& auth, DevServerSession& server, const QString& email)
{
    blockingWait(auth.requestOtp(email));
    const QString code = server.http().latestCode(AuthService::normalisedEmail(email));
    blockingWait(auth.verifyOtp(email, code));
}

QUrl unreachableUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

CannedHttpServer::CannedHttpServer(int status, QByteArray body) : _status(status), _body(std::move(body))
{
    _server.listen(QHostAddress::LocalHost);
    connect(&_server, &QTcpServer::newConnection, this, &CannedHttpServer::answer);
}

QUrl CannedHttpServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort())); }

void CannedHttpServer::answer()
{
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 " + QByteArray::number(_status)
                          + " Canned\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(_body.size())
                          + "\r\nConnection: close\r\n\r\n" + _body);
            socket->disconnectFromHost();
        });
    }
}
