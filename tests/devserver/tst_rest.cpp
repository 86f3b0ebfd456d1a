// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

// The notes table through /rest/v1: upsert, select, delete, row-level security and errors.
class TestRest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test. Every test shares this server session and the two users fetched
    // here.
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _http = &_server->http();
        _alice = _server->user("alice@example.com");
        _bob = _server->user("bob@example.com");
    }

    void upsertReplacesTheRow()
    {
        // The first write of the id creates the row and returns 201; the second write merges into
        // it and returns 200.
        QCOMPARE(upsert(_alice, row(_alice, "n-upsert", "First", "2024-05-01T10:00:00.000Z")).status, 201);
        QCOMPARE(upsert(_alice, row(_alice, "n-upsert", "Second", "2024-05-02T10:00:00.000Z")).status, 200);

        const HttpReply rows = select(_alice, "select=id,title,data&id=eq.n-upsert");
        QCOMPARE(rows.status, 200);
        QCOMPARE(rows.json().toArray().size(), 1);
        const QJsonObject stored = rows.json().toArray().first().toObject();
        QCOMPARE(stored.value("title").toString(), "Second");
        // An empty updatedAt only leaves updated_at out of the row, so the expected data object is
        // the same one that the second upsert sent.
        QCOMPARE(stored.value("data").toObject(), row(_alice, "n-upsert", "Second", "").value("data").toObject());
    }

    // Every write of a user's rows takes the next number of that user's counter, whoever writes it
    // (an old client's upsert too); a deletion leaves a tombstone with a number of its own, which
    // a new row of the same id removes.
    void writesAreNumberedAndDeletionsLeaveTombstones()
    {
        // Reads the revision of the first matching row, so it assumes that the id names exactly
        // one visible row.
        const auto revision = [&](const QString& id) {
            return select(_alice, "select=revision&id=eq." + id)
                .json()
                .toArray()
                .first()
                .toObject()
                .value("revision")
                .toInteger();
        };
        QCOMPARE(upsert(_alice, row(_alice, "n-rev-1", "One", "")).status, 201);
        const qint64 first = revision("n-rev-1");
        QCOMPARE(upsert(_alice, row(_alice, "n-rev-2", "Two", "")).status, 201);
        // Two writes in a row by Alice take consecutive numbers from her counter.
        QCOMPARE(revision("n-rev-2"), first + 1);
        QCOMPARE(upsert(_alice, row(_alice, "n-rev-1", "One again", "")).status, 200);
        QVERIFY(revision("n-rev-1") > first + 1);
        // Bob's write takes a number from his own counter. It sits between Alice's writes but does
        // not affect the > checks that follow.
        QCOMPARE(upsert(_bob, row(_bob, "n-rev-bob", "Bob's", "")).status, 201);

        QCOMPARE(_http->send("DELETE", "/rest/v1/notes?id=eq.n-rev-2", {}, {}, _alice.accessToken).status, 204);
        const QJsonArray tombstones
            = _http->get("/rest/v1/note_tombstones?select=id,revision&id=eq.n-rev-2", _alice.accessToken).json().toArray();
        QCOMPARE(tombstones.size(), 1);
        // The tombstone's revision is above that of Alice's latest write, which is the rewrite of
        // n-rev-1.
        QVERIFY(tombstones.first().toObject().value("revision").toInteger() > revision("n-rev-1"));
        QCOMPARE(_http->get("/rest/v1/note_tombstones?select=id", _bob.accessToken).json().toArray(), QJsonArray());
        // An anonymous read of the tombstones gets an empty list, not an error; the changes view
        // below answers the same caller with 401.
        QCOMPARE(_http->get("/rest/v1/note_tombstones?select=id").json().toArray(), QJsonArray());

        // Writing n-rev-2 again creates a new row (201) and removes its tombstone.
        QCOMPARE(upsert(_alice, row(_alice, "n-rev-2", "Two again", "")).status, 201);
        QCOMPARE(_http->get("/rest/v1/note_tombstones?select=id&id=eq.n-rev-2", _alice.accessToken).json().toArray(),
                 QJsonArray());
    }

    // What a device catches up with: the user's rows and tombstones above a revision in one list,
    // in order, ended by the counter one above them all; nothing of another user's, and nothing for
    // a caller who is not signed in.
    void theChangesViewListsRowsTombstonesAndTheCounter()
    {
        QCOMPARE(upsert(_alice, row(_alice, "n-chg-1", "One", "")).status, 201);
        const qint64 first
            = select(_alice, "select=revision&id=eq.n-chg-1").json().toArray().first().toObject().value("revision").toInteger();
        QCOMPARE(upsert(_alice, row(_alice, "n-chg-2", "Two", "")).status, 201);
        QCOMPARE(_http->send("DELETE", "/rest/v1/notes?id=eq.n-chg-1", {}, {}, _alice.accessToken).status, 204);

        // gt. with first - 1 includes revision first itself. For example, with first = 10 the
        // query asks for gt.9 and gets n-chg-2 at 11, the tombstone of n-chg-1 at 12 and the
        // counter at 13; n-chg-1's own row at 10 is gone, so it appears only as its tombstone.
        const QString query
            = QStringLiteral("/rest/v1/note_changes?select=id,kind,title,revision&revision=gt.%1&order=revision.asc")
                  .arg(first - 1);
        const QJsonArray changes = _http->get(query, _alice.accessToken).json().toArray();
        const QJsonArray expected{
            QJsonObject{{"id", "n-chg-2"}, {"kind", "row"}, {"title", "Two"}, {"revision", first + 1}},
            QJsonObject{{"id", "n-chg-1"}, {"kind", "tombstone"}, {"title", QJsonValue::Null}, {"revision", first + 2}},
            QJsonObject{{"id", QJsonValue::Null}, {"kind", "counter"}, {"title", QJsonValue::Null}, {"revision", first + 3}}};
        QCOMPARE(changes, expected);
        // Even with an id filter naming Alice's row, Bob sees none of her changes.
        QCOMPARE(_http->get(query + "&id=eq.n-chg-2", _bob.accessToken).json().toArray(), QJsonArray());
        QCOMPARE(_http->get(query).status, 401);
    }

    // A filtered PATCH changes only the rows that still match, and says which those were.
    void aPatchWritesOnlyAtTheGivenRevision()
    {
        QCOMPARE(upsert(_alice, row(_alice, "n-patch", "First", "")).status, 201);
        const qint64 seen
            = select(_alice, "select=revision&id=eq.n-patch").json().toArray().first().toObject().value("revision").toInteger();
        // The PATCH matches only when the row's revision is still the one the caller saw.
        // return=representation makes the reply list the rows that were changed.
        const auto patch = [&](const SignedInUser& user, qint64 revision, const QString& title) {
            return _http->send(
                "PATCH", QStringLiteral("/rest/v1/notes?select=id,title,revision&id=eq.n-patch&revision=eq.%1").arg(revision),
                QJsonDocument(QJsonObject{{"title", title}}).toJson(),
                {{"Prefer", "return=representation"}, {"Content-Type", "application/json"}}, user.accessToken);
        };
        const HttpReply written = patch(_alice, seen, "Second");
        QCOMPARE(written.status, 200);
        QCOMPARE(written.json().toArray().size(), 1);
        QCOMPARE(written.json().toArray().first().toObject().value("title").toString(), "Second");
        QVERIFY(written.json().toArray().first().toObject().value("revision").toInteger() > seen);

        // A PATCH with a stale revision matches nothing, yet it gets 200 with an empty array, not
        // an error.
        const HttpReply stale = patch(_alice, seen, "Third");
        QCOMPARE(stale.status, 200);
        QCOMPARE(stale.json().toArray(), QJsonArray());
        // Bob's PATCH changes nothing either, so the title stays "Second".
        QCOMPARE(patch(_bob, seen + 1, "Bob's").json().toArray(), QJsonArray());
        QCOMPARE(select(_alice, "select=title&id=eq.n-patch").json().toArray().first().toObject().value("title").toString(),
                 "Second");
    }

    void updatedAtComesBackInTheServiceForm_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // Trailing zeros of the fraction are trimmed, and a whole second drops the fraction.
        // Microseconds are kept. Other offsets are converted to UTC: 12:00:00.250+02:00 reads back
        // as 10:00:00.25+00:00.
        QTest::newRow("milliseconds") << "2024-05-01T10:00:00.500Z"
                                      << "2024-05-01T10:00:00.5+00:00";
        QTest::newRow("whole second") << "2024-05-01T10:00:00.000Z"
                                      << "2024-05-01T10:00:00+00:00";
        QTest::newRow("microseconds") << "2024-05-01T10:00:00.123456Z"
                                      << "2024-05-01T10:00:00.123456+00:00";
        QTest::newRow("other offset") << "2024-05-01T12:00:00.250+02:00"
                                      << "2024-05-01T10:00:00.25+00:00";
    }

    void updatedAtComesBackInTheServiceForm()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // All rows write the same id n-time, so only the first row inserts (201) and the later
        // rows merge (200); hence the 2xx check.
        QCOMPARE(upsert(_alice, row(_alice, "n-time", "Time", written)).status / 100, 2);
        const QJsonArray rows = select(_alice, "select=updated_at&id=eq.n-time").json().toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("updated_at").toString(), read);
    }

    void otherUsersCannotReadOverwriteOrDelete()
    {
        QCOMPARE(upsert(_alice, row(_alice, "n-private", "Alice's", "2024-05-01T10:00:00.000Z")).status, 201);

        // Row-level security hides Alice's row from Bob and from an anonymous caller, who each get
        // an empty list rather than an error.
        QCOMPARE(select(_bob, "id=eq.n-private").json().toArray().size(), 0);
        QCOMPARE(_http->get("/rest/v1/notes?id=eq.n-private").json().toArray().size(), 0);

        const HttpReply overwrite = upsert(_bob, row(_bob, "n-private", "Bob's", "2024-06-01T10:00:00.000Z"));
        // Writing over another user's id is refused with 403 and code 42501.
        QCOMPARE(overwrite.status, 403);
        QCOMPARE(overwrite.object().value("code").toString(), "42501");
        // A row that claims Alice's user_id but is sent with Bob's token is refused with 403 as
        // well.
        const HttpReply stealing = upsert(_bob, row(_alice, "n-stolen", "Bob's", "2024-06-01T10:00:00.000Z"));
        QCOMPARE(stealing.status, 403);
        const HttpReply anonymous = _http->postJson("/rest/v1/notes", row(_alice, "n-anon", "anon", "2024-06-01T10:00:00.000Z"));
        QCOMPARE(anonymous.status, 401);
        QCOMPARE(anonymous.object().value("code").toString(), "42501");

        // Bob's DELETE matches no visible row, yet it still returns 204, and Alice's row is kept.
        QCOMPARE(_http->send("DELETE", "/rest/v1/notes?id=eq.n-private", {}, {}, _bob.accessToken).status, 204);

        const QJsonArray own = select(_alice, "select=title&id=eq.n-private").json().toArray();
        QCOMPARE(own.size(), 1);
        QCOMPARE(own.first().toObject().value("title").toString(), "Alice's");
    }

    void deleteRemovesOnlyMatchingRows()
    {
        QCOMPARE(upsert(_alice, row(_alice, "n-keep", "Keep", "2024-05-01T10:00:00.000Z")).status, 201);
        QCOMPARE(upsert(_alice, row(_alice, "n-drop", "Drop", "2024-05-01T10:00:00.000Z")).status, 201);
        const QString filter = "id=eq.n-drop&user_id=eq." + _alice.id;
        QCOMPARE(_http->send("DELETE", "/rest/v1/notes?" + filter, {}, {}, _alice.accessToken).status, 204);
        // Repeating a DELETE that matches nothing still returns 204, not an error.
        QCOMPARE(_http->send("DELETE", "/rest/v1/notes?" + filter, {}, {}, _alice.accessToken).status, 204);
        QCOMPARE(select(_alice, "id=eq.n-drop").json().toArray().size(), 0);
        QCOMPARE(select(_alice, "id=eq.n-keep").json().toArray().size(), 1);
    }

    void limitAndSingleObject()
    {
        QCOMPARE(upsert(_alice, row(_alice, "n-limit-1", "L1", "2024-05-01T10:00:00.000Z")).status, 201);
        QCOMPARE(upsert(_alice, row(_alice, "n-limit-2", "L2", "2024-05-01T10:00:00.000Z")).status, 201);
        QCOMPARE(select(_alice, "select=id&user_id=eq." + _alice.id + "&limit=1").json().toArray().size(), 1);

        // This Accept header asks for a single object instead of an array; with zero rows the
        // answer is 406 with code PGRST116.
        const Headers single{{"Accept", "application/vnd.pgrst.object+json"}};
        const HttpReply one = _http->get("/rest/v1/notes?select=title&id=eq.n-limit-2", _alice.accessToken, single);
        QCOMPARE(one.status, 200);
        QCOMPARE(one.object().value("title").toString(), "L2");
        const HttpReply none = _http->get("/rest/v1/notes?select=title&id=eq.nothing", _alice.accessToken, single);
        QCOMPARE(none.status, 406);
        QCOMPARE(none.object().value("code").toString(), "PGRST116");
    }

    void filterValuesAreDataNotSql()
    {
        // Quotes and SQL text in the id are stored as plain data, and a percent-encoded eq filter
        // finds the row again.
        QCOMPARE(upsert(_alice, row(_alice, "n-quote'; drop table notes; --", "Q", "2024-05-01T10:00:00.000Z")).status, 201);
        const QString encoded = QUrl::toPercentEncoding("n-quote'; drop table notes; --");
        QCOMPARE(select(_alice, "select=title&id=eq." + encoded).json().toArray().size(), 1);
        // A filter value made of SQL text matches no row instead of widening the select.
        QCOMPARE(select(_alice, "select=id&id=eq.x'%20or%20'1'='1").json().toArray().size(), 0);
    }

    void malformedRequestsGetErrorsAndTheServerGoesOn_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        // Every row gives the expected status and error code. The oversized body of 11 MiB expects
        // 413 with no code, so an empty string stands for a reply without a code field.
        QTest::newRow("unknown selected column")
            << QByteArray("GET") << "/rest/v1/notes?select=nope" << QByteArray() << 400 << "42703";
        QTest::newRow("column as an expression")
            << QByteArray("GET") << "/rest/v1/notes?select=id,(select%201)" << QByteArray() << 400 << "42703";
        QTest::newRow("unknown filter column")
            << QByteArray("GET") << "/rest/v1/notes?nope=eq.1" << QByteArray() << 400 << "42703";
        QTest::newRow("unknown operator") << QByteArray("GET") << "/rest/v1/notes?id=sql.1" << QByteArray() << 400 << "PGRST100";
        QTest::newRow("bad limit") << QByteArray("GET") << "/rest/v1/notes?limit=1;drop" << QByteArray() << 400 << "PGRST100";
        QTest::newRow("unknown table") << QByteArray("GET") << "/rest/v1/secrets" << QByteArray() << 404 << "PGRST205";
        QTest::newRow("value of the wrong type")
            << QByteArray("GET") << "/rest/v1/notes?user_id=eq.not-a-uuid" << QByteArray() << 400 << "22P02";
        QTest::newRow("invalid JSON") << QByteArray("POST") << "/rest/v1/notes" << QByteArray("{\"id\":") << 400 << "PGRST102";
        QTest::newRow("body a string") << QByteArray("POST") << "/rest/v1/notes" << QByteArray("\"text\"") << 400 << "PGRST102";
        QTest::newRow("array of numbers") << QByteArray("POST") << "/rest/v1/notes" << QByteArray("[1,2]") << 400 << "PGRST102";
        QTest::newRow("unknown column in body")
            << QByteArray("POST") << "/rest/v1/notes" << QByteArray(R"({"id":"x","secret":1})") << 400 << "PGRST204";
        QTest::newRow("oversized body") << QByteArray("POST") << "/rest/v1/notes" << QByteArray(11 * 1024 * 1024, ' ') << 413
                                        << "";
    }

    void malformedRequestsGetErrorsAndTheServerGoesOn()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Requests go through send so that malformed bodies reach the server byte for byte, each
        // one with Alice's token.
        const HttpReply reply = _http->send(method, path, body, {}, _alice.accessToken);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.object().value("code").toString(), code);
        // A select after each error shows that the server still answers normally.
        QCOMPARE(select(_alice, "select=id&limit=1").status, 200);
    }

private:
    // Every row carries the same data shape, with tags and a null trashedAt. An empty updatedAt
    // leaves the updated_at field out of the body altogether.
    static QJsonObject row(const SignedInUser& owner, const QString& id, const QString& title, const QString& updatedAt)
    {
        QJsonObject values{
            {"id", id},
            {"user_id", owner.id},
            {"title", title},
            {"data", QJsonObject{{"id", id}, {"title", title}, {"tags", QJsonArray{"a", "b"}}, {"trashedAt", QJsonValue::Null}}},
            {"synced_attachments", QJsonArray{}}};
        if (!updatedAt.isEmpty())
            values.insert("updated_at", updatedAt);
        return values;
    }

    HttpReply upsert(const SignedInUser& user, const QJsonObject& values)
    {
        // on_conflict=id with merge-duplicates makes a repeated id merge into the existing row;
        // Content-Profile names the public schema for the write.
        return _http->postJson("/rest/v1/notes?on_conflict=id", values, user.accessToken,
                               {{"Prefer", "resolution=merge-duplicates"}, {"Content-Profile", "public"}});
    }

    HttpReply select(const SignedInUser& user, const QString& query)
    {
        // Accept-Profile names the public schema for the read.
        return _http->get("/rest/v1/notes?" + query, user.accessToken, {{"Accept-Profile", "public"}});
    }

    DevServerSession* _server = nullptr;
    TestHttp* _http = nullptr;
    SignedInUser _alice;
    SignedInUser _bob;
};

QTEST_GUILESS_MAIN(TestRest)
#include "tst_rest.moc"
