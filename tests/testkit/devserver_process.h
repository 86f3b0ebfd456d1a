// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QUrl>

// A running ombrel-devserver with its own throwaway PostgreSQL, stopped with SIGTERM.
class DevServerProcess {
public:
    // The secret the server signs with, so that tests can forge tokens of their own.
    static inline const QByteArray jwtSecret = "devserver-test-secret-0123456789";

    static QString executable();

    DevServerProcess() = default;
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
    ~DevServerProcess();

    // Starts the server with the test secret and any further options, and waits for its url= and
    // key= lines; the error text on failure.
    QString start(const QStringList& options = {});
    // Sends SIGTERM and waits; true when the server ended by itself and cleanly.
    bool stop();

    QUrl url() const { return _url; }
    QString key() const { return _key; }
    qint64 processId() const { return _process.processId(); }

private:
    QProcess _process;
    QUrl _url;
    QString _key;
};
