// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devserver_process.h"
#include "test_http.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <memory>

// The one devserver (with its PostgreSQL) of a test program, started when it is first asked for
// and stopped when the application object goes away. Users are signed in through the mailbox
// endpoint the first time a test asks for them and then shared by every test of the program, so a
// test that ends or rotates a session signs in its own user with `http().signIn`.
class DevServerSession {
public:
    // The running session; null when the server cannot start, after failing the current test with
    // the reason.
    static DevServerSession* shared();

    QUrl url() const { return _process.url(); }
    QString key() const { return _process.key(); }
    TestHttp& http() { return *_http; }

    // The user of this address, signed in at the first request.
    SignedInUser user(const QString& email);

    // The loopback switches of the devserver; each fails the current test when refused.
    void failNext(const QString& path, int status, int count = 1, const QString& method = {});
    // The next matching requests are carried out and their answers lost.
    void dropNext(const QString& path, const QString& method, int count = 1);
    void delay(const QString& path, int milliseconds, int count = 1);
    void closeWebsockets();
    void changeSettings(const QJsonObject& settings);
    void reset();

    // Sends SIGTERM and waits; true when the server ended by itself and cleanly.
    bool stop() { return _process.stop(); }

private:
    DevServerSession() = default;
    void tool(const QString& name, const QJsonObject& body);

    DevServerProcess _process;
    std::unique_ptr<TestHttp> _http;
    QHash<QString, SignedInUser> _users;
};
