// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "backend_config.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <QCoroTask>

#include <chrono>
#include <functional>
#include <map>

// Which changes a channel wants: an event kind ("*", "INSERT", "UPDATE" or "DELETE") on a table,
// optionally narrowed by a filter such as "user_id=eq.<id>".
struct RealtimeBinding {
    QString event = QStringLiteral("*");
    QString schema = QStringLiteral("public");
    QString table;
    QString filter;
};

// One change of a row: the new row for inserts and updates, the old row for updates and deletes.
struct RealtimeChange {
    QString type;
    QString schema;
    QString table;
    QJsonObject record;
    QJsonObject oldRecord;
};

class RealtimeClient;

// A channel of the realtime connection. Bindings are added before `subscribe`; each change is
// handed to the callbacks of the bindings the server says it matched. After the connection was
// lost, or the server closed the channel, the channel joins again by itself and says so with
// `rejoined`: changes made in between were not delivered.
class RealtimeChannel : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const RealtimeChange&)>;

    const QString& name() const { return _name; }
    bool isJoined() const { return _state == State::Joined; }

    RealtimeChannel& onPostgresChanges(RealtimeBinding binding, Callback callback);
    void subscribe();

signals:
    void joined();
    void rejoined();
    void joinFailed(const QString& reason);
    void left();

private:
    friend class RealtimeClient;
    enum class State { Closed, Joining, Joined, Leaving };

    RealtimeChannel(RealtimeClient& client, QString name);
    QString topic() const { return QStringLiteral("realtime:") + _name; }
    QJsonObject joinPayload() const;
    void join();
    void leave();
    void connectionLost();
    void handle(const QString& event, const QJsonObject& payload, const QString& ref);
    void acceptJoin(const QJsonObject& response);
    void refuseJoin(const QString& reason);
    void dispatch(const QJsonObject& payload);
    void rejoinLater();

    RealtimeClient& _client;
    QString _name;
    QList<std::pair<RealtimeBinding, Callback>> _bindings;
    std::map<qint64, qsizetype> _bindingById;
    State _state = State::Closed;
    bool _wanted = false;
    bool _joinedBefore = false;
    QString _joinRef;
    QString _leaveRef;
    int _rejoinAttempt = 0;
    QTimer _rejoinTimer;
    QTimer _joinTimeout;
};

// The one realtime websocket (Phoenix JSON frames, vsn 1.0.0). It is open while a channel wants
// to be joined, sends a heartbeat every 25 s, and when the connection drops (or a heartbeat goes
// unanswered) it reconnects after 1, 2, 5 and then every 10 s and joins its channels again with
// the current access token. Frames that are not JSON, or of a shape it does not know, are ignored.
class RealtimeClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds heartbeatInterval{25};
    static constexpr std::chrono::seconds replyTimeout{10};
    static std::chrono::seconds reconnectDelay(int attempt);

    explicit RealtimeClient(const BackendConfig& config, QObject* parent = nullptr);
    ~RealtimeClient() override;

    // A new channel, owned by this client until it is removed.
    RealtimeChannel* channel(const QString& name);
    // Leaves the channel (waiting for the server's answer for a while) and deletes it.
    QCoro::Task<> removeChannel(RealtimeChannel* channel);
    // The token channels join with; joined channels are sent the new one.
    void setAccessToken(const QString& token);
    const QString& accessToken() const { return _accessToken; }
    bool isConnected() const { return _socket.state() == QAbstractSocket::ConnectedState; }

signals:
    void connected();
    void disconnected();

private:
    friend class RealtimeChannel;

    QString nextRef();
    // Sends one frame and gives back its ref.
    QString push(const QString& topic, const QString& event, const QJsonObject& payload, const QString& ref,
                 const QString& joinRef = {});
    void open();
    void closeWhenIdle();
    void onConnected();
    void onStateChanged(QAbstractSocket::SocketState state);
    void onText(const QString& text);
    void heartbeat();

    QUrl _url;
    QWebSocket _socket;
    QList<RealtimeChannel*> _channels;
    QString _accessToken;
    qint64 _ref = 0;
    QString _pendingHeartbeat;
    bool _closing = false;
    int _reconnectAttempt = 0;
    QTimer _heartbeatTimer;
    QTimer _reconnectTimer;
};
