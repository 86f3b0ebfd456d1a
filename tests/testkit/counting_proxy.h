// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A TCP relay on 127.0.0.1 in front of a server on loopback: every connection is passed through
// unchanged, and the bytes in each direction are counted, so that a client pointed at url()
// shows what it really moves over the wire, websocket included.
class CountingProxy : public QObject {
    Q_OBJECT

public:
    explicit CountingProxy(const QUrl& target, QObject* parent = nullptr);

    QUrl url() const { return _url; }
    qint64 sent() const { return _sent; }
    qint64 received() const { return _received; }
    qint64 total() const { return _sent + _received; }
    void resetCounts() { _sent = _received = 0; }

private:
    void accept();

    QUrl _target;
    QUrl _url;
    QTcpServer _server;
    qint64 _sent = 0;
    qint64 _received = 0;
};
