// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/auth_api.h"
#include "auth/project_keys.h"
#include "devtools/devtools_api.h"
#include "http/dev_http_server.h"
#include "ombrel_version.h"
#include "options.h"
#include "pg/postgres_cluster.h"
#include "pg/schema_installer.h"
#include "pg/table_catalog.h"
#include "realtime/change_feed.h"
#include "realtime/realtime_hub.h"
#include "rest/rest_api.h"
#include "storage/storage_api.h"
#include "util/termination_signals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// As root, PostgreSQL runs as the postgres user, which must pass through to its own folder below.
constexpr QFileDevice::Permissions passableByPostgres = ownerOnly | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The folder for stored objects and, without --database, the PostgreSQL cluster. Its folders are
// this user's alone: others may at most pass through the top one to reach PostgreSQL's.
class DataFolder {
public:
    explicit DataFolder(const QString& given)
    {
        if (!given.isEmpty()) {
            if (!QDir().mkpath(given))
                throw std::runtime_error("cannot create " + given.toStdString());
            _path = QDir(given).absolutePath();
            QFile::setPermissions(_path, geteuid() == 0 ? passableByPostgres : ownerOnly);
            return;
        }
        _temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ombrel-devserver-XXXXXX"));
        if (!_temporary->isValid())
            throw std::runtime_error("cannot create a temporary folder");
        _path = _temporary->path();
        if (geteuid() == 0)
            QFile::setPermissions(_path, passableByPostgres);
    }

    // Whether the folder outlives the server.
    bool isKept() const { return !_temporary; }

    QString subfolder(const QString& name) const
    {
        const QString path = QDir(_path).filePath(name);
        if (!QDir().mkpath(path) || !QFile::setPermissions(path, ownerOnly))
            throw std::runtime_error("cannot create " + path.toStdString());
        return path;
    }

private:
    std::unique_ptr<QTemporaryDir> _temporary;
    QString _path;
};

// The administrator's connection, on a database that has the schemas the server needs.
class PreparedDatabase : public PgConnection {
public:
    explicit PreparedDatabase(const QString& conninfo) : PgConnection(conninfo) { SchemaInstaller::install(*this); }
};

// The connection API requests run on; each transaction switches on to anon or authenticated.
class AuthenticatorConnection : public PgConnection {
public:
    explicit AuthenticatorConnection(const QString& conninfo) : PgConnection(conninfo)
    {
        exec(QStringLiteral("set role authenticator"));
    }
};

// Everything that serves requests, in the order it has to be built and torn down.
class DevServer {
public:
    explicit DevServer(const DevServerOptions& options)
        : _folder(options.dataDir), _cluster(options.databaseUrl.isEmpty() ? ownCluster(_folder) : nullptr),
          _conninfo(_cluster ? _cluster->conninfo() : options.databaseUrl), _admin(_conninfo), _api(_conninfo),
          _tables(_admin, QStringLiteral("public")),
          _publishedTables(_admin, QStringLiteral("public"), QStringLiteral("supabase_realtime")),
          _keys(ProjectKeys::fromSecret(options.jwtSecret)), _jwt(_keys.jwtSecret), _callers(_jwt, _keys.publishableKey),
          _mailbox(_settings), _authorizer(_api, _admin), _hub(RealtimeContext{_callers, _publishedTables, _authorizer}),
          _server(_callers, _faults, _hub), _changes(_conninfo, _admin)
    {
        QObject::connect(&_changes, &ChangeFeed::changed, &_hub, &RealtimeHub::deliver);
        QObject::connect(&_changes, &ChangeFeed::lost, [](const QString& reason) {
            std::fprintf(stderr, "ombrel-devserver: lost the database: %s\n", qPrintable(reason));
            QCoreApplication::exit(1);
        });
        _port = _server.serve(QHostAddress::LocalHost, options.port);
        if (_port == 0)
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port));
        _auth = std::make_unique<AuthApi>(_admin, _jwt, _mailbox, _settings, url() + QStringLiteral("/auth/v1"));
        _rest = std::make_unique<RestApi>(_api, _tables, _callers);
        _storage = std::make_unique<StorageApi>(_api, _admin, _callers, QDir(_folder.subfolder("storage")));
        _devtools = std::make_unique<DevToolsApi>(_mailbox, _faults, _hub, _settings);
        for (ApiService* service : std::initializer_list<ApiService*>{_auth.get(), _rest.get(), _storage.get(), _devtools.get()})
            _server.addService(*service);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }
    const QString& publishableKey() const { return _keys.publishableKey; }

private:
    static std::unique_ptr<PostgresCluster> ownCluster(const DataFolder& folder)
    {
        return std::make_unique<PostgresCluster>(folder.subfolder("postgres"),
                                                 folder.isKept() ? PostgresCluster::Lifetime::Kept
                                                                 : PostgresCluster::Lifetime::Throwaway);
    }

    DataFolder _folder;
    std::unique_ptr<PostgresCluster> _cluster;
    QString _conninfo;
    PreparedDatabase _admin;
    AuthenticatorConnection _api;
    TableCatalog _tables;
    TableCatalog _publishedTables;
    ProjectKeys _keys;
    Jwt _jwt;
    CallerResolver _callers;
    AuthSettings _settings;
    OtpMailbox _mailbox;
    FaultInjector _faults;
    ChangeAuthorizer _authorizer;
    RealtimeHub _hub;
    DevHttpServer _server;
    ChangeFeed _changes;
    quint16 _port = 0;
    std::unique_ptr<AuthApi> _auth;
    std::unique_ptr<RestApi> _rest;
    std::unique_ptr<StorageApi> _storage;
    std::unique_ptr<DevToolsApi> _devtools;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombrel-devserver"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ombrelVersion));
    try {
        const DevServerOptions options = DevServerOptions::parse(app.arguments());
        // SIGTERM and SIGINT quit the event loop, so everything is torn down in order (the
        // PostgreSQL server included).
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);
        DevServer server(options);
        std::printf("url=%s\nkey=%s\n", qPrintable(server.url()), qPrintable(server.publishableKey()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ombrel-devserver: %s\n", error.what());
        return 1;
    }
}
