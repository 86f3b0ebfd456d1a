// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// A private PostgreSQL 15 server in a folder of its own, listening on a free port of
// 127.0.0.1. When the devserver runs as root, the cluster belongs to the postgres user.
class PostgresCluster {
public:
    // A kept cluster writes durably; a throwaway one skips flushing to disk, which is faster and
    // loses nothing that outlives the process anyway.
    enum class Lifetime { Kept, Throwaway };

    // Creates the cluster in `dir` unless one is there already, then starts it.
    PostgresCluster(const QString& dir, Lifetime lifetime);
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    ~PostgresCluster();

    // libpq connection string of the superuser on the default database.
    QString conninfo() const;

private:
    void initdb();
    void start();
    QStringList serverArguments() const;
    void waitUntilReady();
    void stop();

    Lifetime _lifetime;
    QString _dataDir;
    QString _socketDir;
    quint16 _port = 0;
    std::unique_ptr<QProcess> _server;
};
