// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "realtime_hub.h"

RealtimeHub::RealtimeHub(RealtimeContext context, QObject* parent) : QObject(parent), _context(context) {}

void RealtimeHub::accept(std::unique_ptr<QWebSocket> socket)
{
    auto* connection = new PhoenixConnection(std::move(socket), _context, this);
    _connections.append(connection);
    connect(connection, &PhoenixConnection::finished, this, [this](PhoenixConnection* finished) {
        _connections.removeOne(finished);
        finished->deleteLater();
    });
}

void RealtimeHub::deliver(const TableChange& change)
{
    for (PhoenixConnection* connection : QList<PhoenixConnection*>(_connections))
        connection->deliver(change);
}

void RealtimeHub::closeAll()
{
    for (PhoenixConnection* connection : QList<PhoenixConnection*>(_connections))
        connection->close();
}
