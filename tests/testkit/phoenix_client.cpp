// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phoenix_client.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

PhoenixClient::PhoenixClient(const QUrl& base, const QString& key)
{
    _url = base;
    _url.setScheme(QStringLiteral("ws"));
    _url.setPath(QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), key);
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    _url.setQuery(query);
    QObject::connect(&_socket, &QWebSocket::textMessageReceived,
                     [this](const QString& text) { _frames.append(QJsonDocument::fromJson(text.toUtf8()).object()); });
}

bool PhoenixClient::open()
{
    QSignalSpy connected(&_socket, &QWebSocket::connected);
    QSignalSpy disconnected(&_socket, &QWebSocket::disconnected);
    _socket.open(_url);
    QDeadlineTimer deadline(10000);
    while (connected.isEmpty() && disconnected.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    return !connected.isEmpty();
}

bool PhoenixClient::waitUntilClosed()
{
    QDeadlineTimer deadline(10000);
    while (isOpen() && !deadline.hasExpired())
        QTest::qWait(10);
    return !isOpen();
}

void PhoenixClient::send(const QString& topic, const QString& event, const QJsonObject& payload, int ref)
{
    const QJsonObject frame{{"topic", topic},
                            {"event", event},
                            {"payload", payload},
                            {"ref", QString::number(ref)},
                            {"join_ref", QString::number(ref)}};
    sendRaw(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void PhoenixClient::sendRaw(const QString& text) { _socket.sendTextMessage(text); }

QJsonObject PhoenixClient::joinNotes(const QString& name, const QString& filter, const QString& accessToken, int ref)
{
    QJsonObject binding{{"event", "*"}, {"schema", "public"}, {"table", "notes"}};
    if (!filter.isEmpty())
        binding.insert("filter", filter);
    QJsonObject payload{{"config",
                         QJsonObject{{"broadcast", QJsonObject{{"ack", false}, {"self", false}}},
                                     {"presence", QJsonObject{{"key", ""}, {"enabled", false}}},
                                     {"postgres_changes", QJsonArray{binding}},
                                     {"private", false}}}};
    if (!accessToken.isEmpty())
        payload.insert("access_token", accessToken);
    send(QStringLiteral("realtime:") + name, QStringLiteral("phx_join"), payload, ref);
    return waitFor(reply(ref));
}

QJsonObject PhoenixClient::waitFor(const Match& match, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        for (const QJsonObject& frame : _frames) {
            if (match(frame))
                return frame;
        }
        if (deadline.hasExpired())
            return {};
        QTest::qWait(10);
    }
}

QList<QJsonObject> PhoenixClient::received(const Match& match) const
{
    QList<QJsonObject> frames;
    for (const QJsonObject& frame : _frames) {
        if (match(frame))
            frames.append(frame);
    }
    return frames;
}

PhoenixClient::Match PhoenixClient::reply(int ref)
{
    return [ref](const QJsonObject& frame) {
        return frame.value("event").toString() == QLatin1String("phx_reply")
            && frame.value("ref").toString() == QString::number(ref);
    };
}

PhoenixClient::Match PhoenixClient::event(const QString& topic, const QString& event)
{
    return [topic, event](const QJsonObject& frame) {
        return frame.value("topic").toString() == topic && frame.value("event").toString() == event;
    };
}

PhoenixClient::Match PhoenixClient::change(const QString& topic, const QString& type, const QString& noteId)
{
    return [topic, type, noteId](const QJsonObject& frame) {
        if (frame.value("topic").toString() != topic || frame.value("event").toString() != QLatin1String("postgres_changes"))
            return false;
        const QJsonObject data = frame.value("payload").toObject().value("data").toObject();
        const QJsonObject row
            = type == QLatin1String("DELETE") ? data.value("old_record").toObject() : data.value("record").toObject();
        return data.value("type").toString() == type && row.value("id").toString() == noteId;
    };
}
