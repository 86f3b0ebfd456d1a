// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phoenix_client.h"
#include "devserver_session.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// The loopback switches that tests of the application use to simulate a failing backend.
class TestFaults : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test; every test shares this server session and the one user fetched
    // here, so the server state left by one test is cleared only by cleanup.
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _http = &_server->http();
        _user = _server->user("faults@example.com");
    }

    // QtTest calls this after each test function; the reset drops every armed switch, and checking
    // for 200 makes a failed reset fail the test that just ran.
    void cleanup() { QCOMPARE(_http->send("POST", "/devserver/v1/reset").status, 200); }

    // The count is spent only by matching requests: the first notes read takes it from 2 to 1, the
    // auth request in between is neither failed nor counted, the second read takes it to 0, and
    // the third read gets 200.
    void failsTheNextRequestsOfAPath()
    {
        QCOMPARE(tool("fail", {{"path", "/rest/v1/notes"}, {"status", 503}, {"count", 2}}).status, 200);
        QCOMPARE(notes().status, 503);
        QCOMPARE(_http->get("/auth/v1/user", _user.accessToken).status, 200);
        QCOMPARE(notes().status, 503);
        QCOMPARE(notes().status, 200);
    }

    void failureCanBeLimitedToAMethod()
    {
        // The path acts as a prefix and the method is given in lower case; the GET of notes still
        // passes while POSTs under /rest/v1/ are failed. The test expects the second POST to reach
        // the table and return 201, so this switch, armed without a count, answers only one
        // matching request.
        QCOMPARE(tool("fail", {{"path", "/rest/v1/"}, {"method", "post"}, {"status", 500}}).status, 200);
        QCOMPARE(notes().status, 200);
        QCOMPARE(_http->postJson("/rest/v1/notes", QJsonObject{{"id", "x"}}, _user.accessToken).status, 500);
        QCOMPARE(_http->postJson("/rest/v1/notes", QJsonObject{{"id", "x"}, {"user_id", _user.id}}, _user.accessToken).status,
                 201);
    }

    void resetClearsArmedFailures()
    {
        QCOMPARE(tool("fail", {{"path", "/rest/v1/notes"}, {"status", 502}, {"count", 5}}).status, 200);
        // An empty body is enough for a reset, and the five failures still armed are dropped.
        QCOMPARE(tool("reset", {}).status, 200);
        QCOMPARE(notes().status, 200);
    }

    void delaysReplies()
    {
        // The 650 ms bounds leave 50 ms of slack below the 700 ms delay for timer granularity. The
        // second read must come in under 650 ms, which shows that the count of 1 was used up by
        // the first read.
        QCOMPARE(tool("delay", {{"path", "/rest/v1/notes"}, {"milliseconds", 700}, {"count", 1}}).status, 200);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(notes().status, 200);
        QVERIFY2(clock.elapsed() >= 650, qPrintable(QString::number(clock.elapsed())));
        clock.restart();
        QCOMPARE(notes().status, 200);
        QVERIFY2(clock.elapsed() < 650, qPrintable(QString::number(clock.elapsed())));
    }

    void closesEveryWebsocket()
    {
        // Both sockets must be open before the switch is thrown. The new client that connects
        // afterwards shows that the switch closes only the sockets that are open at that moment
        // and does not refuse later upgrades.
        PhoenixClient first(_server->url(), _server->key());
        PhoenixClient second(_server->url(), _server->key());
        QVERIFY(first.open() && second.open());
        QCOMPARE(tool("close-websockets", {}).status, 200);
        QVERIFY(first.waitUntilClosed());
        QVERIFY(second.waitUntilClosed());
        PhoenixClient again(_server->url(), _server->key());
        QVERIFY(again.open());
    }

    void refusesWebsocketUpgrades()
    {
        // As in the POST case, a switch armed without a count refuses one upgrade only, so the
        // second client connects.
        QCOMPARE(tool("fail", {{"path", "/realtime/v1/websocket"}, {"status", 503}}).status, 200);
        PhoenixClient refused(_server->url(), _server->key());
        QVERIFY(!refused.open());
        PhoenixClient accepted(_server->url(), _server->key());
        QVERIFY(accepted.open());
    }

    // Each row is refused for one reason. A status of 200 is not accepted as a failure status, a
    // count given as a string is rejected, a delay cannot be negative, and a body that is a JSON
    // array instead of an object is refused.
    void badSwitchesAreRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no path") << "fail" << QByteArray(R"({"status":500})");
        QTest::newRow("status out of range") << "fail" << QByteArray(R"({"path":"/rest/v1/","status":200})");
        QTest::newRow("count not a number") << "fail" << QByteArray(R"({"path":"/rest/v1/","count":"two"})");
        QTest::newRow("negative delay") << "delay" << QByteArray(R"({"milliseconds":-5})");
        QTest::newRow("body not an object") << "delay" << QByteArray("[1]");
    }

    void badSwitchesAreRefused()
    {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, body);
        // The raw bytes go through send rather than postJson so that a body such as [1] reaches
        // the server unchanged. The notes read that follows must still get 200, which shows that a
        // refused switch arms nothing.
        QCOMPARE(_http->send("POST", "/devserver/v1/" + endpoint, body).status, 400);
        QCOMPARE(notes().status, 200);
    }

    void commandLineIsChecked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("port out of range") << QStringList{"--port", "70000"};
        QTest::newRow("port not a number") << QStringList{"--port", "http"};
        QTest::newRow("short secret") << QStringList{"--jwt-secret", "short"};
        QTest::newRow("stray argument") << QStringList{"serve"};
    }

    void commandLineIsChecked()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        // The command line is tested in a separate process of the server executable, with 30 s
        // allowed for it to exit. Each bad argument must give exit code 1, print nothing on
        // stdout, and print a message on stderr that starts with the program's prefix.
        process.start(DevServerProcess::executable(), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(process.readAllStandardError().startsWith("ombrel-devserver: "));
    }

private:
    HttpReply tool(const QString& endpoint, const QJsonObject& body)
    {
        // Posts JSON to a devserver control endpoint without an access token.
        return _http->postJson("/devserver/v1/" + endpoint, body);
    }

    // Reads the notes as the signed-in user. Its status is the probe that shows whether a switch
    // fired.
    HttpReply notes() { return _http->get("/rest/v1/notes?select=id", _user.accessToken); }

    DevServerSession* _server = nullptr;
    TestHttp* _http = nullptr;
    SignedInUser _user;
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
