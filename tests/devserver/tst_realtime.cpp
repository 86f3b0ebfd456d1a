// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phoenix_client.h"
#include "devserver_session.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The realtime websocket: channel joins, heartbeats, tokens, and postgres_changes events that
// reach only the subscribers whose filter matches and who may read the row.
class TestRealtime : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test. Every test shares the server session and the two users fetched
    // here.
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _http = &_server->http();
        _alice = _server->user("alice@example.com");
        _bob = _server->user("bob@example.com");
    }

    void joinAnswersWithTheBindingsAndSubscribes()
    {
        PhoenixClient client(_server->url(), _server->key());
        QVERIFY(client.open());
        const QString filter = "user_id=eq." + _alice.id;
        // The join takes the channel name without the "realtime:" prefix, while the server's
        // frames carry the prefixed topic, as the system event below shows.
        const QJsonObject reply = client.joinNotes("public:notes:user=" + _alice.id, filter, _alice.accessToken, 1);
        const QJsonObject payload = reply.value("payload").toObject();
        QCOMPARE(payload.value("status").toString(), "ok");
        const QJsonArray bindings = payload.value("response").toObject().value("postgres_changes").toArray();
        QCOMPARE(bindings.size(), 1);
        const QJsonObject binding = bindings.first().toObject();
        QCOMPARE(binding.value("event").toString(), "*");
        QCOMPARE(binding.value("schema").toString(), "public");
        QCOMPARE(binding.value("table").toString(), "notes");
        QCOMPARE(binding.value("filter").toString(), filter);
        // Besides echoing the event "*", the schema, the table and the filter, the server gives
        // the binding a numeric id.
        QVERIFY(binding.value("id").isDouble());

        const QJsonObject system = client.waitFor(PhoenixClient::event("realtime:public:notes:user=" + _alice.id, "system"));
        QCOMPARE(system.value("payload").toObject().value("message").toString(), "Subscribed to PostgreSQL");

        // Heartbeats go to the "phoenix" topic, and the reply is matched by the ref 2 given here.
        client.send("phoenix", "heartbeat", {}, 2);
        QCOMPARE(client.waitFor(PhoenixClient::reply(2)).value("payload").toObject().value("status").toString(), "ok");
    }

    void eachChannelReceivesOnlyItsOwnersChanges()
    {
        PhoenixClient alice(_server->url(), _server->key());
        PhoenixClient bob(_server->url(), _server->key());
        // The eavesdropper joins with no token, and bobEavesdropping joins with Bob's valid token;
        // both filter on Alice's user id, so only row-level visibility can keep them from seeing
        // her changes.
        PhoenixClient eavesdropper(_server->url(), _server->key());
        PhoenixClient bobEavesdropping(_server->url(), _server->key());
        QVERIFY(alice.open() && bob.open() && eavesdropper.open() && bobEavesdropping.open());
        const QString aliceTopic = subscribe(alice, _alice.id, _alice.accessToken);
        const QString bobTopic = subscribe(bob, _bob.id, _bob.accessToken);
        subscribe(eavesdropper, _alice.id, {});
        subscribe(bobEavesdropping, _alice.id, _bob.accessToken);

        // Bob writes first, so his change is committed before Alice's. Dividing by 100 accepts any
        // 2xx, whether the upsert inserts or merges.
        QCOMPARE(upsert(_bob, "rt-bob", "Bob's").status / 100, 2);
        QCOMPARE(upsert(_alice, "rt-alice", "Alice's").status / 100, 2);

        const QJsonObject inserted = alice.waitFor(PhoenixClient::change(aliceTopic, "INSERT", "rt-alice"));
        const QJsonObject data = inserted.value("payload").toObject().value("data").toObject();
        QCOMPARE(data.value("record").toObject().value("title").toString(), "Alice's");
        // The upsert wrote "2024-05-01T10:00:00.500Z", and the record carries it in the service
        // form with the trailing zeros trimmed and +00:00 as the offset.
        QCOMPARE(data.value("record").toObject().value("updated_at").toString(), "2024-05-01T10:00:00.5+00:00");
        QCOMPARE(data.value("record").toObject().value("data").toObject().value("title").toString(), "Alice's");
        // Unlike updated_at, commit_timestamp must parse as ISO with milliseconds and end in Z.
        QVERIFY(QDateTime::fromString(data.value("commit_timestamp").toString(), Qt::ISODateWithMs).isValid());
        QVERIFY(data.value("commit_timestamp").toString().endsWith('Z'));
        QCOMPARE(inserted.value("payload").toObject().value("ids").toArray().size(), 1);
        QVERIFY(!bob.waitFor(PhoenixClient::change(bobTopic, "INSERT", "rt-bob")).isEmpty());

        // The second upsert of the same id merges into the existing row, so the status is 200 and
        // the change arrives as an UPDATE.
        QCOMPARE(upsert(_alice, "rt-alice", "Alice's, edited").status, 200);
        const QJsonObject updated = alice.waitFor(PhoenixClient::change(aliceTopic, "UPDATE", "rt-alice"));
        QCOMPARE(
            updated.value("payload").toObject().value("data").toObject().value("record").toObject().value("title").toString(),
            "Alice's, edited");

        QCOMPARE(
            _http->send("DELETE", "/rest/v1/notes?id=eq.rt-alice&user_id=eq." + _alice.id, {}, {}, _alice.accessToken).status,
            204);
        const QJsonObject deleted = alice.waitFor(PhoenixClient::change(aliceTopic, "DELETE", "rt-alice"));
        // The old_record of a DELETE carries only the primary key, not the deleted row's other
        // columns.
        QCOMPARE(deleted.value("payload").toObject().value("data").toObject().value("old_record").toObject(),
                 (QJsonObject{{"id", "rt-alice"}}));

        // Changes are delivered in commit order, so anything of Bob's would have reached Alice by now;
        // a heartbeat answered afterwards shows that every other socket has had its share too.
        for (PhoenixClient* client : {&bob, &eavesdropper, &bobEavesdropping}) {
            // Refs are matched per socket, so the same ref 99 can be used on each of the three.
            client->send("phoenix", "heartbeat", {}, 99);
            QVERIFY(!client->waitFor(PhoenixClient::reply(99)).isEmpty());
        }
        // Matches a postgres_changes frame on any topic, so changes that arrive on an unexpected
        // channel are counted too.
        const auto anyChange = [](const QJsonObject& frame) { return frame.value("event").toString() == "postgres_changes"; };
        // Alice gets exactly three changes (her insert, update and delete), and Bob gets only his
        // insert; none of them is Alice's or Bob's change delivered twice.
        QCOMPARE(alice.received(anyChange).size(), 3);
        QCOMPARE(bob.received(anyChange).size(), 1);
        // A filter naming Alice does not let others see her rows, not even the key of a deleted one.
        QVERIFY(eavesdropper.received(anyChange).isEmpty());
        // Holding a valid token of his own does not let Bob read rows under a filter on Alice's
        // id.
        QVERIFY(bobEavesdropping.received(anyChange).isEmpty());
    }

    void leaveClosesTheChannel()
    {
        PhoenixClient client(_server->url(), _server->key());
        QVERIFY(client.open());
        const QString topic = subscribe(client, _alice.id, _alice.accessToken);
        // The leave is answered by its own reply, ref 3, and the channel is then closed with a
        // separate phx_close event.
        client.send(topic, "phx_leave", {}, 3);
        QCOMPARE(client.waitFor(PhoenixClient::reply(3)).value("payload").toObject().value("status").toString(), "ok");
        QVERIFY(!client.waitFor(PhoenixClient::event(topic, "phx_close")).isEmpty());

        QCOMPARE(upsert(_alice, "rt-after-leave", "Quiet").status / 100, 2);
        // The heartbeat reply comes after the insert's change would have been delivered, so by the
        // time it arrives the absence checked below is final.
        client.send("phoenix", "heartbeat", {}, 4);
        QVERIFY(!client.waitFor(PhoenixClient::reply(4)).isEmpty());
        QVERIFY(client.received(PhoenixClient::change(topic, "INSERT", "rt-after-leave")).isEmpty());
    }

    void tokensAreChecked()
    {
        PhoenixClient client(_server->url(), _server->key());
        QVERIFY(client.open());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The exp claim lies 30 s in the past, so the token has expired when it is used to join.
        const QString expired = forgeToken({{"sub", _alice.id}, {"role", "authenticated"}, {"exp", now - 30}});
        const QJsonObject refused = client.joinNotes("expired", "user_id=eq." + _alice.id, expired, 5);
        QCOMPARE(refused.value("payload").toObject().value("status").toString(), "error");
        QVERIFY(refused.value("payload")
                    .toObject()
                    .value("response")
                    .toObject()
                    .value("reason")
                    .toString()
                    .startsWith("Token has expired"));

        const QString topic = subscribe(client, _alice.id, _alice.accessToken);
        // A malformed token sent on a joined channel closes that channel instead of being answered
        // with a plain reply.
        client.send(topic, "access_token", {{"access_token", "not-a-token"}}, 6);
        QVERIFY(!client.waitFor(PhoenixClient::event(topic, "phx_close")).isEmpty());
        // last() takes the newest system frame; the earlier one is the subscription message that
        // subscribe waited for.
        QCOMPARE(
            client.received(PhoenixClient::event(topic, "system")).last().value("payload").toObject().value("status").toString(),
            "error");
    }

    void badJoinsAndFramesGetAnswers_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("filter");
        // Each row breaks the join differently: the topic has the prefix but no name, the table is
        // not published, the filter column is unknown, the operator is unknown, or the value does
        // not fit the column's type.
        QTest::newRow("no channel name") << "realtime:"
                                         << "notes"
                                         << "";
        QTest::newRow("table not published") << "realtime:x"
                                             << "secrets"
                                             << "";
        QTest::newRow("unknown filter column") << "realtime:x"
                                               << "notes"
                                               << "owner=eq.1";
        QTest::newRow("unknown filter operator") << "realtime:x"
                                                 << "notes"
                                                 << "user_id=like.1";
        QTest::newRow("filter value of another type") << "realtime:x"
                                                      << "notes"
                                                      << "user_id=eq.not-a-uuid";
    }

    void badJoinsAndFramesGetAnswers()
    {
        QFETCH(QString, topic);
        QFETCH(QString, table);
        QFETCH(QString, filter);
        PhoenixClient client(_server->url(), _server->key());
        QVERIFY(client.open());
        // The binding is built by hand instead of through joinNotes so that any table and filter
        // can be sent, and the filter key is left out when the filter is empty.
        QJsonObject binding{{"event", "*"}, {"schema", "public"}, {"table", table}};
        if (!filter.isEmpty())
            binding.insert("filter", filter);
        client.send(topic, "phx_join", {{"config", QJsonObject{{"postgres_changes", QJsonArray{binding}}}}}, 7);
        QCOMPARE(client.waitFor(PhoenixClient::reply(7)).value("payload").toObject().value("status").toString(), "error");

        // An access_token sent to a topic that was never joined gets an error reply, and the
        // socket stays open for the raw frame that follows.
        client.send("realtime:never-joined", "access_token", {{"access_token", _alice.accessToken}}, 8);
        QCOMPARE(client.waitFor(PhoenixClient::reply(8)).value("payload").toObject().value("status").toString(), "error");

        // A frame that is not JSON closes the socket. The client opened next shows that the server
        // goes on accepting connections.
        client.sendRaw("this is not JSON");
        QVERIFY(client.waitUntilClosed());
        PhoenixClient next(_server->url(), _server->key());
        QVERIFY(next.open());
    }

    void messageOverOneMegabyteClosesTheSocket()
    {
        PhoenixClient client(_server->url(), _server->key());
        QVERIFY(client.open());
        // One character over 1 MiB (1048577 characters) is enough for the server to close with
        // close code 1009, "too much data".
        client.sendRaw(QString(1024 * 1024 + 1, u'x'));
        QVERIFY(client.waitUntilClosed());
        QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        PhoenixClient next(_server->url(), _server->key());
        QVERIFY(next.open());
    }

    void socketNeedsTheProjectKey()
    {
        // A wrong project key makes the upgrade fail, so open() returns false.
        PhoenixClient client(_server->url(), "sb_publishable_wrong");
        QVERIFY(!client.open());
    }

private:
    static QString subscribe(PhoenixClient& client, const QString& ownerId, const QString& accessToken)
    {
        // The ref counter is static, so it is shared by every call in the process and gives refs
        // 101, 102 and so on; these stay clear of the literal refs below 100 used in the tests.
        static int ref = 100;
        const QString name = "public:notes:user=" + ownerId;
        const QJsonObject reply = client.joinNotes(name, "user_id=eq." + ownerId, accessToken, ++ref);
        if (reply.value("payload").toObject().value("status").toString() != "ok")
            QTest::qFail("join refused", __FILE__, __LINE__);
        // Waiting for the system event means that the subscription is live before the caller
        // writes any rows. The returned topic has the prefix because the change and event matchers
        // compare against the server's topic.
        client.waitFor(PhoenixClient::event("realtime:" + name, "system"));
        return "realtime:" + name;
    }

    HttpReply upsert(const SignedInUser& user, const QString& id, const QString& title)
    {
        // Because the updated_at value is fixed, the realtime test can expect its service form
        // exactly.
        const QJsonObject row{{"id", id},
                              {"user_id", user.id},
                              {"title", title},
                              {"data", QJsonObject{{"id", id}, {"title", title}}},
                              {"synced_attachments", QJsonArray{}},
                              {"updated_at", "2024-05-01T10:00:00.500Z"}};
        // on_conflict=id together with merge-duplicates turns a repeated id into an update of the
        // existing row instead of a conflict.
        return _http->postJson("/rest/v1/notes?on_conflict=id", row, user.accessToken,
                               {{"Prefer", "resolution=merge-duplicates"}});
    }

    DevServerSession* _server = nullptr;
    TestHttp* _http = nullptr;
    SignedInUser _alice;
    SignedInUser _bob;
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
