// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phoenix_connection.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

const QString topicPrefix = QStringLiteral("realtime:");
// The realtime service's limit on one message; a larger one closes the socket with 1009.
constexpr quint64 maxMessageBytes = 1024 * 1024;

QString expiredMessage(const Jwt::Rejected& rejected)
{
    return QStringLiteral("Token has expired %1 seconds ago").arg(rejected.expiredSecondsAgo);
}

} // namespace

PhoenixConnection::PhoenixConnection(std::unique_ptr<QWebSocket> socket, RealtimeContext& context, QObject* parent)
    : QObject(parent), _socket(std::move(socket)), _context(context)
{
    // Checked as frames arrive, so that an oversized message is never held in memory.
    _socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    _socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    _arrayFrames = QUrlQuery(_socket->requestUrl()).queryItemValue(QStringLiteral("vsn")).startsWith('2');
    connect(_socket.get(), &QWebSocket::textMessageReceived, this, &PhoenixConnection::receive);
    connect(_socket.get(), &QWebSocket::binaryMessageReceived, this, [this] {
        _socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported, QStringLiteral("binary frames are not supported"));
    });
    connect(_socket.get(), &QWebSocket::disconnected, this, [this] { emit finished(this); });
    connect(&_expiryCheck, &QTimer::timeout, this, &PhoenixConnection::closeExpiredChannels);
    _expiryCheck.start(1000);
}

void PhoenixConnection::close()
{
    _socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("closed by the devserver"));
}

void PhoenixConnection::receive(const QString& text)
{
    try {
        dispatch(text);
    } catch (const std::exception& error) {
        qWarning().noquote() << "realtime: closing a connection that failed:" << error.what();
        _socket->close(QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("internal error"));
    }
}

void PhoenixConnection::dispatch(const QString& text)
{
    const auto message = decode(text);
    if (!message) {
        _socket->close(QWebSocketProtocol::CloseCodeWrongDatatype, QStringLiteral("invalid message"));
        return;
    }
    if (message->topic == QLatin1String("phoenix") && message->event == QLatin1String("heartbeat"))
        reply(*message, QStringLiteral("ok"), {});
    else if (message->event == QLatin1String("phx_join"))
        join(*message);
    else if (!_channels.contains(message->topic))
        reply(*message, QStringLiteral("error"), {{"reason", "unmatched topic"}});
    else if (message->event == QLatin1String("phx_leave"))
        leave(*message);
    else if (message->event == QLatin1String("access_token"))
        updateToken(*message);
}

std::optional<PhoenixConnection::Message> PhoenixConnection::decode(const QString& text) const
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    Message message;
    if (_arrayFrames && document.isArray() && document.array().size() == 5) {
        const QJsonArray parts = document.array();
        message = Message{parts[2].toString(), parts[3].toString(), parts[4].toObject(), parts[1], parts[0]};
    } else if (!_arrayFrames && document.isObject()) {
        const QJsonObject object = document.object();
        message = Message{object.value("topic").toString(), object.value("event").toString(), object.value("payload").toObject(),
                          object.value("ref"), object.value("join_ref")};
    } else {
        return std::nullopt;
    }
    if (message.topic.isEmpty() || message.event.isEmpty())
        return std::nullopt;
    return message;
}

void PhoenixConnection::send(const QString& topic, const QString& event, const QJsonObject& payload, const QJsonValue& ref,
                             const QJsonValue& joinRef)
{
    const QJsonValue refOrNull = ref.isUndefined() ? QJsonValue(QJsonValue::Null) : ref;
    const QJsonDocument frame = _arrayFrames
        ? QJsonDocument(
            QJsonArray{joinRef.isUndefined() ? QJsonValue(QJsonValue::Null) : joinRef, refOrNull, topic, event, payload})
        : QJsonDocument(QJsonObject{{"topic", topic}, {"event", event}, {"payload", payload}, {"ref", refOrNull}});
    _socket->sendTextMessage(QString::fromUtf8(frame.toJson(QJsonDocument::Compact)));
}

void PhoenixConnection::reply(const Message& message, const QString& status, const QJsonObject& response)
{
    send(message.topic, QStringLiteral("phx_reply"), {{"status", status}, {"response", response}}, message.ref, message.joinRef);
}

void PhoenixConnection::join(const Message& message)
{
    if (!message.topic.startsWith(topicPrefix) || message.topic.size() == topicPrefix.size()) {
        reply(message, QStringLiteral("error"), {{"reason", "TopicNameRequired"}});
        return;
    }
    const auto caller = callerOf(message.payload.value("access_token"));
    if (const auto* reason = std::get_if<QString>(&caller)) {
        reply(message, QStringLiteral("error"), {{"reason", *reason}});
        return;
    }
    Channel channel{message.joinRef.isUndefined() ? message.ref : message.joinRef, std::get<Caller>(caller), {}};
    QJsonArray accepted;
    for (const QJsonValue& entry : message.payload.value("config").toObject().value("postgres_changes").toArray()) {
        auto binding = ChangeBinding::parse(entry.toObject(), _context.publishedTables);
        if (const auto* reason = std::get_if<QString>(&binding)) {
            reply(message, QStringLiteral("error"), {{"reason", *reason}});
            return;
        }
        const ChangeBinding& parsed = std::get<ChangeBinding>(binding);
        if (parsed.hasFilter() && !_context.authorizer.filterIsValid(parsed)) {
            reply(message, QStringLiteral("error"),
                  {{"reason",
                    QStringLiteral("Error parsing `filter` params: %1").arg(parsed.requested.value("filter").toString())}});
            return;
        }
        QJsonObject echoed = parsed.requested;
        echoed.insert("id", parsed.id);
        accepted.append(echoed);
        channel.bindings.append(parsed);
    }
    _channels.insert(message.topic, channel);
    reply(message, QStringLiteral("ok"), {{"postgres_changes", accepted}});
    if (!channel.bindings.isEmpty()) {
        send(message.topic, QStringLiteral("system"),
             {{"extension", "postgres_changes"},
              {"status", "ok"},
              {"message", "Subscribed to PostgreSQL"},
              {"channel", message.topic.mid(topicPrefix.size())}},
             QJsonValue::Null, channel.joinRef);
    }
}

void PhoenixConnection::leave(const Message& message)
{
    const QJsonValue joinRef = _channels.value(message.topic).joinRef;
    _channels.remove(message.topic);
    reply(message, QStringLiteral("ok"), {});
    send(message.topic, QStringLiteral("phx_close"), {}, joinRef, joinRef);
}

void PhoenixConnection::updateToken(const Message& message)
{
    const QJsonValue token = message.payload.value("access_token");
    Channel& channel = _channels[message.topic];
    if (!token.isString() || token.toString().startsWith(QLatin1String("sb_")) || token.toString() == channel.caller.accessToken)
        return;
    const auto caller = callerOf(token);
    if (const auto* reason = std::get_if<QString>(&caller)) {
        closeChannel(message.topic, *reason);
        return;
    }
    channel.caller = std::get<Caller>(caller);
}

void PhoenixConnection::closeChannel(const QString& topic, const QString& reason)
{
    const QJsonValue joinRef = _channels.value(topic).joinRef;
    _channels.remove(topic);
    send(topic, QStringLiteral("system"),
         {{"extension", "system"}, {"status", "error"}, {"message", reason}, {"channel", topic.mid(topicPrefix.size())}},
         QJsonValue::Null, joinRef);
    send(topic, QStringLiteral("phx_close"), {}, joinRef, joinRef);
}

void PhoenixConnection::closeExpiredChannels()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& topic : _channels.keys()) {
        const QJsonValue exp = _channels.value(topic).caller.claims.value("exp");
        if (exp.isDouble() && qint64(exp.toDouble()) <= now)
            closeChannel(topic, QStringLiteral("Token has expired %1 seconds ago").arg(now - qint64(exp.toDouble())));
    }
}

std::variant<Caller, QString> PhoenixConnection::callerOf(const QJsonValue& accessToken) const
{
    if (!accessToken.isString() || accessToken.toString().startsWith(QLatin1String("sb_")))
        return Caller::anonymous();
    const auto resolved = _context.callers.resolveToken(accessToken.toString());
    if (const auto* rejected = std::get_if<Jwt::Rejected>(&resolved)) {
        return rejected->failure == Jwt::Failure::Expired ? expiredMessage(*rejected)
                                                          : QStringLiteral("The token provided is not a valid JWT");
    }
    return std::get<Caller>(resolved);
}

void PhoenixConnection::deliver(const TableChange& change)
{
    for (auto channel = _channels.cbegin(); channel != _channels.cend(); ++channel) {
        try {
            deliver(channel.key(), *channel, change);
        } catch (const PgError& error) {
            qWarning().noquote() << "realtime:" << channel.key() << "cannot receive a change:" << error.message;
        }
    }
}

void PhoenixConnection::deliver(const QString& topic, const Channel& channel, const TableChange& change)
{
    QList<int> ids;
    const TableInfo* table = nullptr;
    for (const ChangeBinding& binding : channel.bindings) {
        if (_context.authorizer.matches(binding, change)) {
            ids.append(binding.id);
            table = &binding.table;
        }
    }
    if (ids.isEmpty())
        return;
    if (!_context.authorizer.mayRead(channel.caller, *table, change))
        return;
    send(topic, QStringLiteral("postgres_changes"), changePayload(ids, *table, change), QJsonValue::Null, channel.joinRef);
}

QJsonObject PhoenixConnection::changePayload(const QList<int>& ids, const TableInfo& table, const TableChange& change) const
{
    QJsonArray columns;
    for (const TableColumn& column : table.columns)
        columns.append(QJsonObject{{"name", column.name}, {"type", column.type}});
    QJsonObject data{{"schema", change.schema}, {"table", change.table},
                     {"type", change.type},     {"commit_timestamp", change.commitTimestamp},
                     {"columns", columns},      {"errors", QJsonValue::Null}};
    if (change.type != QLatin1String("DELETE"))
        data.insert("record", change.record);
    if (change.type == QLatin1String("UPDATE"))
        data.insert("old_record", change.oldRecord);
    if (change.type == QLatin1String("DELETE")) {
        QJsonObject oldRecord = change.oldRecord;
        if (table.rowLevelSecurity) {
            oldRecord = {};
            for (const QString& key : table.primaryKey)
                oldRecord.insert(key, change.oldRecord.value(key));
        }
        data.insert("old_record", oldRecord);
    }
    QJsonArray idArray;
    for (int id : ids)
        idArray.append(id);
    return QJsonObject{{"ids", idArray}, {"data", data}};
}
