// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "realtime_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QCoroSignal>

#include <algorithm>
#include <array>

namespace {

const QString phoenixTopic = QStringLiteral("phoenix");

QUrl websocketUrl(const BackendConfig& config)
{
    QUrl url = config.url;
    url.setScheme(config.url.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(config.url.path() + QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), QString::fromLatin1(QUrl::toPercentEncoding(config.key)));
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    url.setQuery(query);
    return url;
}

QJsonObject bindingJson(const RealtimeBinding& binding)
{
    QJsonObject json{{"event", binding.event}, {"schema", binding.schema}, {"table", binding.table}};
    if (!binding.filter.isEmpty())
        json.insert("filter", binding.filter);
    return json;
}

} // namespace

// --- RealtimeChannel

RealtimeChannel::RealtimeChannel(RealtimeClient& client, QString name) : _client(client), _name(std::move(name))
{
    _rejoinTimer.setSingleShot(true);
    _joinTimeout.setSingleShot(true);
    connect(&_rejoinTimer, &QTimer::timeout, this, [this] {
        if (_wanted && _client.isConnected())
            join();
    });
    connect(&_joinTimeout, &QTimer::timeout, this, [this] { refuseJoin(QStringLiteral("Inget svar på anslutningen")); });
}

RealtimeChannel& RealtimeChannel::onPostgresChanges(RealtimeBinding binding, Callback callback)
{
    _bindings.append({std::move(binding), std::move(callback)});
    return *this;
}

void RealtimeChannel::subscribe()
{
    _wanted = true;
    if (_client.isConnected())
        join();
    else
        _client.open();
}

QJsonObject RealtimeChannel::joinPayload() const
{
    QJsonArray changes;
    for (const auto& binding : _bindings)
        changes.append(bindingJson(binding.first));
    QJsonObject payload{{"config",
                         QJsonObject{{"broadcast", QJsonObject{{"ack", false}, {"self", false}}},
                                     {"presence", QJsonObject{{"key", ""}, {"enabled", false}}},
                                     {"postgres_changes", changes},
                                     {"private", false}}}};
    if (!_client.accessToken().isEmpty())
        payload.insert("access_token", _client.accessToken());
    return payload;
}

void RealtimeChannel::join()
{
    if (_state == State::Joining || _state == State::Joined)
        return;
    _state = State::Joining;
    _joinRef = _client.nextRef();
    _client.push(topic(), QStringLiteral("phx_join"), joinPayload(), _joinRef, _joinRef);
    _joinTimeout.start(RealtimeClient::replyTimeout);
}

void RealtimeChannel::leave()
{
    _wanted = false;
    _rejoinTimer.stop();
    _joinTimeout.stop();
    if (_state == State::Closed || !_client.isConnected()) {
        _state = State::Closed;
        emit left();
        return;
    }
    _state = State::Leaving;
    _leaveRef = _client.push(topic(), QStringLiteral("phx_leave"), {}, _client.nextRef(), _joinRef);
}

void RealtimeChannel::connectionLost()
{
    _joinTimeout.stop();
    _rejoinTimer.stop();
    if (_state == State::Leaving)
        emit left();
    _state = State::Closed;
}

void RealtimeChannel::handle(const QString& event, const QJsonObject& payload, const QString& ref)
{
    if (event == u"phx_reply" && !ref.isEmpty() && ref == _joinRef && _state == State::Joining) {
        const QJsonObject response = payload.value("response").toObject();
        if (payload.value("status").toString() == u"ok")
            acceptJoin(response);
        else
            refuseJoin(response.value("reason").toString());
    } else if (_state == State::Leaving && ((event == u"phx_reply" && ref == _leaveRef) || event == u"phx_close")) {
        _state = State::Closed;
        emit left();
    } else if ((event == u"phx_close" || event == u"phx_error") && _state != State::Closed) {
        _state = State::Closed;
        _joinTimeout.stop();
        rejoinLater();
    } else if (event == u"postgres_changes" && _state == State::Joined) {
        dispatch(payload);
    }
}

void RealtimeChannel::acceptJoin(const QJsonObject& response)
{
    _joinTimeout.stop();
    _bindingById.clear();
    const QJsonArray ids = response.value("postgres_changes").toArray();
    for (qsizetype i = 0; i < ids.size() && i < _bindings.size(); ++i)
        _bindingById[qint64(ids.at(i).toObject().value("id").toDouble())] = i;
    _state = State::Joined;
    _rejoinAttempt = 0;
    const bool again = _joinedBefore;
    _joinedBefore = true;
    if (again)
        emit rejoined();
    else
        emit joined();
}

void RealtimeChannel::refuseJoin(const QString& reason)
{
    if (_state != State::Joining)
        return;
    _joinTimeout.stop();
    _state = State::Closed;
    emit joinFailed(reason);
    rejoinLater();
}

void RealtimeChannel::rejoinLater()
{
    if (!_wanted)
        return;
    _rejoinTimer.start(RealtimeClient::reconnectDelay(_rejoinAttempt++));
}

void RealtimeChannel::dispatch(const QJsonObject& payload)
{
    const QJsonObject data = payload.value("data").toObject();
    const RealtimeChange change{data.value("type").toString(), data.value("schema").toString(), data.value("table").toString(),
                                data.value("record").toObject(), data.value("old_record").toObject()};
    if (change.type.isEmpty())
        return;
    for (const QJsonValue& id : payload.value("ids").toArray()) {
        const auto found = _bindingById.find(qint64(id.toDouble()));
        if (found == _bindingById.end())
            continue;
        const auto& [binding, callback] = _bindings.at(found->second);
        if (binding.event == u"*" || binding.event.compare(change.type, Qt::CaseInsensitive) == 0)
            callback(change);
    }
}

// --- RealtimeClient

std::chrono::seconds RealtimeClient::reconnectDelay(int attempt)
{
    static constexpr std::array<int, 4> delays{1, 2, 5, 10};
    return std::chrono::seconds(delays.at(std::clamp(attempt, 0, int(delays.size()) - 1)));
}

RealtimeClient::RealtimeClient(const BackendConfig& config, QObject* parent) : QObject(parent), _url(websocketUrl(config))
{
    _reconnectTimer.setSingleShot(true);
    connect(&_reconnectTimer, &QTimer::timeout, this, &RealtimeClient::open);
    connect(&_heartbeatTimer, &QTimer::timeout, this, &RealtimeClient::heartbeat);
    connect(&_socket, &QWebSocket::connected, this, &RealtimeClient::onConnected);
    connect(&_socket, &QWebSocket::stateChanged, this, &RealtimeClient::onStateChanged);
    connect(&_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onText);
}

RealtimeClient::~RealtimeClient()
{
    _closing = true;
    _socket.disconnect(this);
    _socket.abort();
    qDeleteAll(_channels);
}

RealtimeChannel* RealtimeClient::channel(const QString& name)
{
    auto* created = new RealtimeChannel(*this, name);
    _channels.append(created);
    return created;
}

QCoro::Task<> RealtimeClient::removeChannel(RealtimeChannel* channel)
{
    if (!_channels.contains(channel))
        co_return;
    QPointer<RealtimeChannel> guarded(channel);
    QPointer<RealtimeClient> self(this);
    channel->leave();
    if (guarded && guarded->_state == RealtimeChannel::State::Leaving)
        co_await qCoro(guarded.data(), &RealtimeChannel::left, replyTimeout);
    if (!self)
        co_return;
    _channels.removeOne(guarded.data());
    delete guarded.data();
    closeWhenIdle();
}

void RealtimeClient::setAccessToken(const QString& token)
{
    if (token == _accessToken)
        return;
    _accessToken = token;
    if (token.isEmpty())
        return;
    for (RealtimeChannel* channel : std::as_const(_channels)) {
        if (channel->isJoined())
            push(channel->topic(), QStringLiteral("access_token"), {{"access_token", token}}, nextRef(), channel->_joinRef);
    }
}

QString RealtimeClient::nextRef() { return QString::number(++_ref); }

QString RealtimeClient::push(const QString& topic, const QString& event, const QJsonObject& payload, const QString& ref,
                             const QString& joinRef)
{
    QJsonObject frame{{"topic", topic}, {"event", event}, {"payload", payload}, {"ref", ref}};
    if (!joinRef.isEmpty())
        frame.insert("join_ref", joinRef);
    _socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    return ref;
}

void RealtimeClient::open()
{
    if (_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    _closing = false;
    _socket.open(_url);
}

void RealtimeClient::closeWhenIdle()
{
    if (!_channels.isEmpty())
        return;
    _closing = true;
    _reconnectTimer.stop();
    // A socket still connecting has nobody to say goodbye to; closing it would write to it.
    if (_socket.state() == QAbstractSocket::ConnectedState)
        _socket.close();
    else
        _socket.abort();
}

void RealtimeClient::onConnected()
{
    _reconnectAttempt = 0;
    _pendingHeartbeat.clear();
    _heartbeatTimer.start(heartbeatInterval);
    emit connected();
    for (RealtimeChannel* channel : std::as_const(_channels)) {
        if (channel->_wanted)
            channel->join();
    }
}

void RealtimeClient::onStateChanged(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::UnconnectedState)
        return;
    _heartbeatTimer.stop();
    for (RealtimeChannel* channel : std::as_const(_channels))
        channel->connectionLost();
    emit disconnected();
    const bool wanted = std::any_of(_channels.cbegin(), _channels.cend(), [](auto* channel) { return channel->_wanted; });
    if (!wanted)
        return;
    // A channel subscribed while the idle connection was closing opens it again at once.
    _reconnectTimer.start(_closing ? std::chrono::milliseconds(0) : reconnectDelay(_reconnectAttempt++));
}

void RealtimeClient::onText(const QString& text)
{
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue topic = frame.value("topic");
    const QJsonValue event = frame.value("event");
    if (!topic.isString() || !event.isString())
        return;
    const QString ref = frame.value("ref").toString();
    const QJsonObject payload = frame.value("payload").toObject();
    if (topic.toString() == phoenixTopic) {
        if (ref == _pendingHeartbeat)
            _pendingHeartbeat.clear();
        return;
    }
    // A callback may remove channels, so the list is copied and each entry guarded.
    QList<QPointer<RealtimeChannel>> channels;
    for (RealtimeChannel* channel : std::as_const(_channels))
        channels.append(channel);
    for (const QPointer<RealtimeChannel>& channel : channels) {
        if (channel && channel->topic() == topic.toString())
            channel->handle(event.toString(), payload, ref);
    }
}

void RealtimeClient::heartbeat()
{
    if (!_pendingHeartbeat.isEmpty()) {
        // The last heartbeat went unanswered: the connection is dead even if the socket says not.
        _socket.abort();
        return;
    }
    _pendingHeartbeat = push(phoenixTopic, QStringLiteral("heartbeat"), {}, nextRef());
}
