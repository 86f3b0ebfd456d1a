// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "postgres_cluster.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QThread>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString binDir = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool runningAsRoot() { return geteuid() == 0; }

struct ServiceAccount {
    uid_t uid;
    gid_t gid;
};

ServiceAccount postgresAccount()
{
    const passwd* entry = getpwnam("postgres");
    if (!entry)
        throw std::runtime_error("running as root needs the system user 'postgres'");
    return {entry->pw_uid, entry->pw_gid};
}

void makeOwnedFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
    if (runningAsRoot()) {
        const ServiceAccount account = postgresAccount();
        if (chown(QFile::encodeName(path).constData(), account.uid, account.gid) != 0)
            throw std::runtime_error("cannot hand " + path.toStdString() + " to postgres");
    }
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port on 127.0.0.1");
    return probe.serverPort();
}

} // namespace

PostgresCluster::PostgresCluster(const QString& dir, Lifetime lifetime)
    : _lifetime(lifetime), _dataDir(QDir(dir).filePath(QStringLiteral("data"))),
      _socketDir(QDir(dir).filePath(QStringLiteral("socket")))
{
    if (runningAsRoot()) {
        // postgres must be able to reach its folders below ours.
        QFile::setPermissions(dir,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                  | QFileDevice::ExeOther);
    }
    makeOwnedFolder(_socketDir);
    if (!QFileInfo::exists(QDir(_dataDir).filePath(QStringLiteral("PG_VERSION"))))
        initdb();
    start();
}

PostgresCluster::~PostgresCluster() { stop(); }

QString PostgresCluster::conninfo() const
{
    return QStringLiteral("host=127.0.0.1 port=%1 user=postgres dbname=postgres").arg(_port);
}

void PostgresCluster::initdb()
{
    makeOwnedFolder(_dataDir);
    QStringList command{binDir + "initdb", "-D", _dataDir, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-locale", "-N"};
    if (runningAsRoot())
        command = QStringList{"runuser", "-u", "postgres", "--"} + command;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A folder the postgres user may enter, so that it does not complain about ours.
    process.setWorkingDirectory(_dataDir);
    process.start(command.takeFirst(), command);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("initdb failed: " + process.readAll().toStdString());
}

void PostgresCluster::start()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        _port = freeLoopbackPort();
        _server = std::make_unique<QProcess>();
        _server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _server->setStandardOutputFile(QProcess::nullDevice());
        _server->setWorkingDirectory(_dataDir);
        const bool asRoot = runningAsRoot();
        const ServiceAccount account = asRoot ? postgresAccount() : ServiceAccount{0, 0};
        // The server runs as our direct child and dies with us, even when we are killed.
        _server->setChildProcessModifier([asRoot, account] {
            if (asRoot && (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0))
                _exit(127);
            prctl(PR_SET_PDEATHSIG, SIGINT);
        });
        _server->start(binDir + "postgres", serverArguments());
        if (!_server->waitForStarted())
            throw std::runtime_error("cannot start postgres");
        try {
            waitUntilReady();
            return;
        } catch (const std::runtime_error&) {
            stop();
        }
    }
    throw std::runtime_error("postgres did not start");
}

QStringList PostgresCluster::serverArguments() const
{
    QStringList arguments{"-D", _dataDir,
                          "-p", QString::number(_port),
                          "-k", _socketDir,
                          "-c", "listen_addresses=127.0.0.1",
                          "-c", "wal_level=logical",
                          "-c", "log_min_messages=fatal",
                          "-c", "log_min_error_statement=panic"};
    if (_lifetime == Lifetime::Throwaway)
        arguments += QStringList{"-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off"};
    return arguments;
}

void PostgresCluster::waitUntilReady()
{
    const QByteArray info = conninfo().toUtf8();
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (_server->state() == QProcess::NotRunning)
            throw std::runtime_error("postgres exited during start-up");
        if (PQping(info.constData()) == PQPING_OK)
            return;
        QThread::msleep(50);
    }
    throw std::runtime_error("postgres did not accept connections in time");
}

void PostgresCluster::stop()
{
    if (!_server || _server->state() == QProcess::NotRunning)
        return;
    // SIGINT is PostgreSQL's fast shutdown: sessions are ended and the data is kept.
    kill(pid_t(_server->processId()), SIGINT);
    if (!_server->waitForFinished(15000))
        _server->kill();
    _server->waitForFinished(5000);
}
