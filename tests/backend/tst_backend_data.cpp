// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_error.h"
#include "backend_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

// Table, storage and realtime calls of the backend client as a signed-in user.
class TestBackendData : public QObject {
    Q_OBJECT

private:
    // The shared devserver; cleanup resets it after each test.
    DevServerSession* _server = nullptr;
    QTemporaryDir _dir;
    // Created once in initTestCase; the AuthService is built on the client's auth part, and the
    // single sign-in there serves every test.
    std::unique_ptr<BackendClient> _client;
    std::unique_ptr<AuthService> _auth;

    // user() is dereferenced without a check, so this is valid only after the sign-in in
    // initTestCase.
    QString userId() const { return _auth->user()->id; }

    // A notes row owned by the signed-in user; data repeats id and title so a select can check
    // that the JSON column comes back intact.
    QJsonObject row(const QString& id, const QString& title) const
    {
        return {{"id", id},
                {"user_id", userId()},
                {"title", title},
                {"data", QJsonObject{{"id", id}, {"title", title}}},
                {"synced_attachments", QJsonArray{"a.png"}},
                {"updated_at", "2024-05-01T10:00:00.000+00:00"}};
    }

    // An equality filter on both id and owner, so selects and deletes match only this user's row.
    EqualityFilters mine(const QString& id) const { return {{"id", id}, {"user_id", userId()}}; }

    // Runs the task to the end and returns the BackendError it throws; if nothing is thrown, a
    // BackendError({}) comes back and the caller's checks fail on it.
    template<typename T>
    static BackendError failureOf(QCoro::Task<T> task)
    {
        try {
            blockingWait(std::move(task));
        } catch (const BackendError& error) {
            return error;
        }
        return BackendError({});
    }

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _client = clientFor(*_server, _dir.filePath("session.json"));
        _auth = std::make_unique<AuthService>(_client->auth());
        signInThroughMailbox(*_auth, *_server, "data@example.com");
        QVERIFY(_auth->isLoggedIn());
    }

    void cleanup() { _server->reset(); }

    void rowsAreUpsertedSelectedAndDeleted()
    {
        // "+", blanks and non-ASCII must reach the filter unchanged.
        const QString id = "n+1 å&x=y";
        // Two upserts with the same id must leave one row that carries the second title.
        blockingWait(_client->tables().upsert("notes", row(id, "First")));
        blockingWait(_client->tables().upsert("notes", row(id, "Second")));
        const QJsonArray rows = blockingWait(_client->tables().select("notes", "id, title, data, synced_attachments", mine(id)));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("title").toString(), "Second");
        QCOMPARE(rows.first().toObject().value("data").toObject().value("id").toString(), id);

        // selectFirst gives an empty result when no row matches, which the check after the delete
        // depends on.
        const auto first = blockingWait(_client->tables().selectFirst("notes", "synced_attachments", mine(id)));
        QVERIFY(first);
        QCOMPARE(first->value("synced_attachments").toArray(), QJsonArray{"a.png"});

        blockingWait(_client->tables().remove("notes", mine(id)));
        QVERIFY(!blockingWait(_client->tables().selectFirst("notes", "id", mine(id))));
        // Deleting a row that is already gone must not throw.
        blockingWait(_client->tables().remove("notes", mine(id)));
    }

    void tableErrorsCarryTheServicesMessage()
    {
        QJsonObject foreign = row("foreign", "Not mine");
        // A user_id other than the signed-in one; the server refuses it with 403, and its
        // row-level security text has to reach the error.
        foreign["user_id"] = "00000000-0000-0000-0000-000000000009";
        const BackendError refused = failureOf(_client->tables().upsert("notes", foreign));
        QCOMPARE(refused.status(), 403);
        QVERIFY2(refused.message().contains("row-level security"), qPrintable(refused.message()));

        // Makes the next request to this path answer 503, so select must surface that status.
        _server->failNext("/rest/v1/notes", 503);
        QCOMPARE(failureOf(_client->tables().select("notes", "id", {})).status(), 503);
    }

    void objectsAreUploadedReplacedAndDownloaded()
    {
        // The object path begins with the user's id, and a second upload to the same path must
        // replace the first.
        const QString path = userId() + "/0123456789abcdef.png";
        blockingWait(_client->storage().upload("attachments", path, "first"));
        QCOMPARE(blockingWait(_client->storage().download("attachments", path)), QByteArray("first"));
        blockingWait(_client->storage().upload("attachments", path, "second"));
        QCOMPARE(blockingWait(_client->storage().download("attachments", path)), QByteArray("second"));

        const BackendError missing = failureOf(_client->storage().download("attachments", userId() + "/missing.png"));
        QCOMPARE(missing.status(), 404);
        // For a 404 the message joins a fixed Swedish prefix, the status and the service's own
        // text.
        QCOMPARE(missing.message(), "Servern avvisade anropet (status 404): Object not found");
    }

    void mediaTypesFollowTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("png") << "a.png" << QByteArray("image/png");
        // The extension is matched regardless of case; an unknown extension or none at all gives
        // application/octet-stream.
        QTest::newRow("upper-case jpeg") << "a.JPG" << QByteArray("image/jpeg");
        QTest::newRow("unknown") << "a.xyz" << QByteArray("application/octet-stream");
        QTest::newRow("none") << "0123456789abcdef" << QByteArray("application/octet-stream");
    }

    void mediaTypesFollowTheExtension()
    {
        QFETCH(QString, name);
        QTEST(StorageClient::mediaTypeFor(name), "type");
    }

    void changesArriveAndTheChannelRejoinsAfterReconnect()
    {
        QList<RealtimeChange> changes;
        // One topic per user, and the filter user_id=eq.<id> limits the changes to this user's
        // rows.
        RealtimeChannel* channel = _client->realtime().channel("public:notes:user=" + userId());
        channel->onPostgresChanges({.table = "notes", .filter = "user_id=eq." + userId()},
                                   [&changes](const RealtimeChange& change) { changes.append(change); });
        // The spies exist before subscribe, so neither the join nor a later rejoin can be missed.
        QSignalSpy joined(channel, &RealtimeChannel::joined);
        QSignalSpy rejoined(channel, &RealtimeChannel::rejoined);
        channel->subscribe();
        QTRY_COMPARE(joined.count(), 1);

        // Finds a change by type and row id; for DELETE the id is read from oldRecord, since that
        // is where a deleted row's id is kept.
        const auto arrived = [&changes](const QString& type, const QString& id) {
            return std::any_of(changes.cbegin(), changes.cend(), [&](const RealtimeChange& change) {
                const QJsonObject& row = type == "DELETE" ? change.oldRecord : change.record;
                return change.type == type && row.value("id").toString() == id;
            });
        };
        blockingWait(_client->tables().upsert("notes", row("rt-1", "New")));
        QTRY_VERIFY(arrived("INSERT", "rt-1"));
        blockingWait(_client->tables().upsert("notes", row("rt-1", "Changed")));
        QTRY_VERIFY(arrived("UPDATE", "rt-1"));
        blockingWait(_client->tables().remove("notes", mine("rt-1")));
        QTRY_VERIFY(arrived("DELETE", "rt-1"));

        // After the server drops its sockets, the client has to reconnect and rejoin within 8
        // seconds, and changes have to flow again.
        _server->closeWebsockets();
        QTRY_COMPARE_WITH_TIMEOUT(rejoined.count(), 1, 8000);
        blockingWait(_client->tables().upsert("notes", row("rt-2", "After the reconnect")));
        QTRY_VERIFY(arrived("INSERT", "rt-2"));

        // After a refresh the realtime client must hold the same access token as the new session.
        blockingWait(_client->auth().refresh());
        QCOMPARE(_client->realtime().accessToken(), _client->auth().session()->accessToken);

        // Removing the only channel leaves the realtime client disconnected.
        blockingWait(_client->realtime().removeChannel(channel));
        QVERIFY(!_client->realtime().isConnected());

        // What a reconnect does: the old channel goes, a new one comes at once.
        RealtimeChannel* next = _client->realtime().channel("public:notes:user=" + userId());
        next->onPostgresChanges({.table = "notes", .filter = "user_id=eq." + userId()},
                                [&changes](const RealtimeChange& change) { changes.append(change); });
        QSignalSpy nextJoined(next, &RealtimeChannel::joined);
        next->subscribe();
        QTRY_COMPARE(nextJoined.count(), 1);
        blockingWait(_client->tables().upsert("notes", row("rt-3", "On the new channel")));
        QTRY_VERIFY(arrived("INSERT", "rt-3"));
        blockingWait(_client->realtime().removeChannel(next));
    }

    void framesOfUnknownShapeAreIgnored()
    {
        // A hand-made server that answers the join with subscription id 7, then sends malformed
        // frames and finally one valid change.
        QWebSocketServer fake("fake realtime", QWebSocketServer::NonSecureMode);
        QVERIFY(fake.listen(QHostAddress::LocalHost));
        QObject::connect(&fake, &QWebSocketServer::newConnection, &fake, [&fake] {
            QWebSocket* socket = fake.nextPendingConnection();
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [socket](const QString& text) {
                const QJsonObject join = QJsonDocument::fromJson(text.toUtf8()).object();
                if (join.value("event").toString() != "phx_join")
                    return;
                const QString topic = join.value("topic").toString();
                const auto frame = [&](const QJsonObject& object) {
                    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
                };
                frame({{"topic", topic},
                       {"event", "phx_reply"},
                       {"ref", join.value("ref")},
                       {"payload",
                        QJsonObject{{"status", "ok"},
                                    {"response", QJsonObject{{"postgres_changes", QJsonArray{QJsonObject{{"id", 7}}}}}}}}});
                // The frames from here until the last one must be ignored: text that is not JSON,
                // a JSON array, a numeric topic, a payload that is a string, and a change for
                // subscription id 8.
                socket->sendTextMessage("not JSON at all");
                socket->sendTextMessage("[1,2,3]");
                frame({{"topic", 5}, {"event", "postgres_changes"}});
                frame({{"topic", topic}, {"event", "postgres_changes"}, {"payload", "text"}});
                frame({{"topic", topic}, {"event", "postgres_changes"}, {"payload", QJsonObject{{"ids", QJsonArray{8}}}}});
                // Only this frame carries the join's id 7, so exactly one change may reach the
                // callback.
                frame({{"topic", topic},
                       {"event", "postgres_changes"},
                       {"payload",
                        QJsonObject{{"ids", QJsonArray{7}},
                                    {"data", QJsonObject{{"type", "INSERT"}, {"record", QJsonObject{{"id", "ok"}}}}}}}});
            });
        });

        RealtimeClient realtime(BackendConfig::make(QString("http://127.0.0.1:%1").arg(fake.serverPort()), "key"));
        QList<RealtimeChange> changes;
        RealtimeChannel* channel = realtime.channel("fake");
        channel->onPostgresChanges({.table = "notes"}, [&changes](const RealtimeChange& change) { changes.append(change); });
        channel->subscribe();
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(changes.first().record.value("id").toString(), "ok");
        // Waits a little longer so any late change would show, then checks that the bad frames did
        // not break the channel's joined state.
        QTest::qWait(50);
        QCOMPARE(changes.size(), 1);
        QVERIFY(channel->isJoined());
    }
};

QTEST_GUILESS_MAIN(TestBackendData)
#include "tst_backend_data.moc"
