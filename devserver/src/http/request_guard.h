// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/chunked_body.h"
#include "http/request_admission.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <optional>

class QTcpSocket;

// Watches one connection ahead of QAbstractHttpServer, which keeps a whole request in memory
// before it hands it on. At each arrival of data, before the server reads it, the guard reads
// the head of the request under way and lets the request through only when RequestAdmission
// does; a chunked body is followed as it arrives, for its size and its framing. A refused request is answered at once, its
// bytes are dropped unread, and the connection closes after a short grace period in which the
// client can read the answer.
class RequestGuard : public QObject {
public:
    static constexpr int lingerMs = 2000;

    // Must be made before the socket is handed to `httpServer`, so that it reads first.
    RequestGuard(QTcpSocket* socket, QObject* httpServer, const RequestAdmission& admission);

private:
    void inspect();
    void admitOrRefuse();
    void meterChunkedBody();
    void judge(ChunkedBody::Verdict verdict);
    // What has arrived of the request under way, from its start.
    QByteArray currentRequestBytes();
    void refuse(const ApiResponse& response);
    void discardInput();

    QTcpSocket* _socket;
    QPointer<QObject> _httpServer;
    const RequestAdmission& _admission;
    bool _admitted = false;
    bool _refused = false;
    QString _path;
    std::optional<ChunkedBody> _chunkedBody;
};

// The listening socket that puts a RequestGuard on every connection it accepts.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(const RequestAdmission& admission, QObject* httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const RequestAdmission& _admission;
    QObject* _httpServer;
};
