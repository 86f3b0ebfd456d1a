// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "realtime/phoenix_connection.h"

#include <QObject>
#include <QWebSocket>
#include <memory>

// All open realtime websockets; hands every captured change to each of them.
class RealtimeHub : public QObject {
    Q_OBJECT

public:
    explicit RealtimeHub(RealtimeContext context, QObject* parent = nullptr);

    void accept(std::unique_ptr<QWebSocket> socket);
    void deliver(const TableChange& change);
    void closeAll();

private:
    RealtimeContext _context;
    QList<PhoenixConnection*> _connections;
};
