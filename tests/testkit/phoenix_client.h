// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QWebSocket>
#include <functional>

// A realtime websocket client speaking Phoenix vsn 1.0.0 JSON frames; it records every frame
// the server sends.
class PhoenixClient {
public:
    using Match = std::function<bool(const QJsonObject&)>;

    // `base` is the devserver's http URL.
    PhoenixClient(const QUrl& base, const QString& key);

    bool open();
    bool isOpen() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    bool waitUntilClosed();
    QWebSocketProtocol::CloseCode closeCode() const { return _socket.closeCode(); }

    void send(const QString& topic, const QString& event, const QJsonObject& payload, int ref);
    void sendRaw(const QString& text);
    // Joins `realtime:<name>` for all changes of public.notes matching `filter`; the join reply.
    QJsonObject joinNotes(const QString& name, const QString& filter, const QString& accessToken, int ref);

    // The first recorded frame that matches, waiting for it if needed; an empty object if none came.
    QJsonObject waitFor(const Match& match, int timeoutMs = 10000);
    QList<QJsonObject> received(const Match& match) const;

    static Match reply(int ref);
    static Match event(const QString& topic, const QString& event);
    // A postgres_changes event of `type` whose row has `id`.
    static Match change(const QString& topic, const QString& type, const QString& noteId);

private:
    QWebSocket _socket;
    QUrl _url;
    QList<QJsonObject> _frames;
};
