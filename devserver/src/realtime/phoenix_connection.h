// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/caller.h"
#include "realtime/change_authorizer.h"
#include "realtime/change_binding.h"
#include "realtime/change_feed.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <memory>
#include <optional>

// What every realtime connection shares.
struct RealtimeContext {
    const CallerResolver& callers;
    const TableCatalog& publishedTables;
    ChangeAuthorizer& authorizer;
};

// One realtime websocket speaking the Phoenix channel protocol (JSON, vsn 1.0.0 objects or
// 2.0.0 arrays): channel joins with `postgres_changes` bindings, heartbeats, token updates,
// leaves, and the change events its channels may see.
class PhoenixConnection : public QObject {
    Q_OBJECT

public:
    PhoenixConnection(std::unique_ptr<QWebSocket> socket, RealtimeContext& context, QObject* parent = nullptr);

    void deliver(const TableChange& change);
    void close();

signals:
    void finished(PhoenixConnection* connection);

private:
    struct Message {
        QString topic;
        QString event;
        QJsonObject payload;
        QJsonValue ref;
        QJsonValue joinRef;
    };
    struct Channel {
        QJsonValue joinRef;
        Caller caller;
        QList<ChangeBinding> bindings;
    };

    void deliver(const QString& topic, const Channel& channel, const TableChange& change);
    // Every message passes here; a failure closes this connection, never the server.
    void receive(const QString& text);
    void dispatch(const QString& text);
    std::optional<Message> decode(const QString& text) const;
    void send(const QString& topic, const QString& event, const QJsonObject& payload, const QJsonValue& ref,
              const QJsonValue& joinRef);
    void reply(const Message& message, const QString& status, const QJsonObject& response);
    void join(const Message& message);
    void leave(const Message& message);
    void updateToken(const Message& message);
    void closeChannel(const QString& topic, const QString& reason);
    void closeExpiredChannels();
    std::variant<Caller, QString> callerOf(const QJsonValue& accessToken) const;
    QJsonObject changePayload(const QList<int>& ids, const TableInfo& table, const TableChange& change) const;

    std::unique_ptr<QWebSocket> _socket;
    RealtimeContext& _context;
    bool _arrayFrames = false;
    QHash<QString, Channel> _channels;
    QTimer _expiryCheck;
};
