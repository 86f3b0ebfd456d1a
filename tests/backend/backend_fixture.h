// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_service.h"
#include "backend_client.h"
#include "blocking_wait.h"
#include "devserver_session.h"

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <memory>

// A backend client against the test program's devserver, keeping its session in `sessionFile`.
std::unique_ptr<BackendClient> clientFor(const QUrl& url, const QString& key, const QString& sessionFile,
                                         std::chrono::milliseconds timeout = HttpTransport::defaultTimeout);
std::unique_ptr<BackendClient> clientFor(DevServerSession& server, const QString& sessionFile,
                                         std::chrono::milliseconds timeout = HttpTransport::defaultTimeout);

// The whole code flow: asks for a code, reads it from the mailbox and verifies it.
void signInThroughMailbox(AuthService& auth, DevServerSession& server, const QString& email);

// An address on 127.0.0.1 where nothing listens.
QUrl unreachableUrl();

// A stand-in for a backend that answers every request with the same status and body.
class CannedHttpServer : public QObject {
public:
    CannedHttpServer(int status, QByteArray body);
    QUrl url() const;

private:
    void answer();

    QTcpServer _server;
    int _status;
    QByteArray _body;
};
