#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// A private PostgreSQL 15 server in a folder of its own, listening on a free port of
// 127.0.0.1. When the devserver runs as root, the cluster belongs to the postgres user.
class ThrowawayCluster {
public:
    // Creates the cluster in `dir` unless one is there already, then starts it.
    explicit ThrowawayCluster(const QString& dir);
    ThrowawayCluster(const ThrowawayCluster&) = delete;
    ThrowawayCluster& operator=(const ThrowawayCluster&) = delete;
    ~ThrowawayCluster();

    // libpq connection string of the superuser on the default database.
    QString conninfo() const;

private:
    void initdb();
    void start();
    void waitUntilReady();
    void stop();

    QString _dataDir;
    QString _socketDir;
    quint16 _port = 0;
    std::unique_ptr<QProcess> _server;
};
