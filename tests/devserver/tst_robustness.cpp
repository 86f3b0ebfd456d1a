// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_process.h"
#include "test_http.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <memory>
#include <optional>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// The resident memory of a process, from /proc.
qint64 residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// One answer read off a raw connection.
struct RawReply {
    int status = 0;
    QByteArray body;
};

// Writes a request head and then body bytes in pieces until the server answers or `bodyBytes`
// are sent, the way a client streams an upload; then reads the answer.
std::optional<RawReply> streamRequest(const QUrl& server, const QByteArray& head, qint64 bodyBytes,
                                      const QByteArray& piece = QByteArray(64 * 1024, 'x'))
{
    QTcpSocket socket;
    socket.connectToHost(server.host(), quint16(server.port()));
    if (!socket.waitForConnected(5000))
        return std::nullopt;
    socket.write(head);
    for (qint64 sent = 0; sent < bodyBytes && socket.bytesAvailable() == 0 && socket.state() == QAbstractSocket::ConnectedState;
         sent += piece.size()) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        socket.waitForReadyRead(0);
    }
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        answer += socket.readAll();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray lower = answer.left(headEnd).toLower();
            const qsizetype at = lower.indexOf("content-length:");
            const qint64 length = at < 0 ? 0 : lower.mid(at + 15, lower.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (answer.size() >= headEnd + 4 + length)
                return RawReply{answer.mid(9, 3).toInt(), answer.mid(headEnd + 4, length)};
        }
        if (!socket.waitForReadyRead(int(deadline.remainingTime())) && socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    return std::nullopt;
}

QByteArray requestHead(const QByteArray& method, const QByteArray& path, const QList<QByteArray>& fields)
{
    QByteArray head = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray& field : fields)
        head += field + "\r\n";
    return head + "\r\n";
}

// A whole request that changes a devserver setting; the server answers it with 200.
QByteArray settingsRequest()
{
    const QByteArray body = R"({"otp_cooldown_seconds": 60})";
    return requestHead("POST", "/devserver/v1/settings",
                       {"Content-Type: application/json", "Content-Length: " + QByteArray::number(body.size())})
        + body;
}

// The settings of the PostgreSQL server that a devserver started as its child.
class ChildCluster {
public:
    explicit ChildCluster(qint64 devserverPid)
    {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray fields = stat.readAll();
            if (fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() == devserverPid)
                readCommandLine(entry);
        }
    }

    bool found() const { return !_socketDir.isEmpty() && !_port.isEmpty(); }

    QString show(const QString& setting) const
    {
        QProcess psql;
        psql.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                   {"-h", _socketDir, "-p", _port, "-U", "postgres", "-d", "postgres", "-Atc", "show " + setting});
        psql.waitForFinished(30000);
        return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    }

private:
    void readCommandLine(const QString& pid)
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        if (!arguments.first().endsWith("postgres"))
            return;
        for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == "-k")
                _socketDir = QString::fromUtf8(arguments[i + 1]);
            else if (arguments[i] == "-p")
                _port = QString::fromUtf8(arguments[i + 1]);
        }
    }

    QString _socketDir;
    QString _port;
};

} // namespace

// What the devserver does with hostile requests, and how its own PostgreSQL keeps its data.
class TestRobustness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = _server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        _http = std::make_unique<TestHttp>(_server.url(), _server.key());
    }

    void refusesAHugeBodyWithoutAKeyBeforeReadingIt()
    {
        const qint64 before = residentBytes(_server.processId());
        const QByteArray head = requestHead("POST", "/storage/v1/object/attachments/a/huge.bin",
                                            {"Content-Type: application/octet-stream", "Content-Length: 1073741824"});
        const std::optional<RawReply> reply = streamRequest(_server.url(), head, 256 * megabyte);
        QVERIFY(reply);
        QCOMPARE(reply->status, 401);
        QCOMPARE(QJsonDocument::fromJson(reply->body).object().value("message").toString(), "No API key found in request");
        const qint64 grown = residentBytes(_server.processId()) - before;
        QVERIFY2(grown < 16 * megabyte, qPrintable(QStringLiteral("grew by %1 bytes").arg(grown)));
        QCOMPARE(_http->send("POST", "/devserver/v1/reset").status, 200);
    }

    void refusesOversizedRequests_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QByteArray key = "apikey: " + _server.key().toUtf8();
        QTest::newRow("a 1 MB authorization header")
            << requestHead("POST", "/rest/v1/notes", {"Authorization: Bearer " + QByteArray(megabyte, 'a')}) << qint64(0) << 431
            << "Request Header Fields Too Large";
        QTest::newRow("a JSON body over its limit")
            << requestHead("POST", "/rest/v1/notes", {key, "Content-Type: application/json", "Content-Length: 10485761"})
            << 10 * megabyte << 413 << "Request Entity Too Large";
        QTest::newRow("a chunked JSON body over its limit")
            << requestHead("POST", "/rest/v1/notes", {key, "Content-Type: application/json", "Transfer-Encoding: chunked"})
            << 12 * megabyte << 413 << "Request Entity Too Large";
        QTest::newRow("an upload over the object limit")
            << requestHead("PUT", "/storage/v1/object/attachments/a/big.bin", {key, "Content-Length: 52428801"}) << 50 * megabyte
            << 400 << "The object exceeded the maximum allowed size";
    }

    void refusesOversizedRequests()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bodyBytes);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
        const bool chunked = head.contains("chunked");
        const std::optional<RawReply> reply
            = chunked ? streamRequest(_server.url(), head, bodyBytes, chunk) : streamRequest(_server.url(), head, bodyBytes);
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QCOMPARE(QJsonDocument::fromJson(reply->body).object().value("message").toString(), message);
        QCOMPARE(_http->send("POST", "/devserver/v1/reset").status, 200);
    }

    void refusesAmbiguousFramingAndCloses_data()
    {
        QTest::addColumn<QByteArray>("request");
        const QByteArray key = "apikey: " + _server.key().toUtf8();
        const QByteArray json = "Content-Type: application/json";
        const auto post = [&](const QList<QByteArray>& fields) {
            return requestHead("POST", "/rest/v1/notes", QList<QByteArray>{key, json} + fields);
        };
        QTest::newRow("two different lengths") << post({"Content-Length: 2", "Content-Length: 4"}) + "[]{}";
        QTest::newRow("a length with a sign") << post({"Content-Length: +2"}) + "[]";
        QTest::newRow("a length that is no number") << post({"Content-Length: 2x"}) + "[]";
        QTest::newRow("a length past 64 bits") << post({"Content-Length: 99999999999999999999"}) + "[]";
        QTest::newRow("chunked beside a length")
            << post({"Transfer-Encoding: chunked", "Content-Length: 2"}) + "2\r\n[]\r\n0\r\n\r\n";
        QTest::newRow("a coding other than chunked") << post({"Transfer-Encoding: gzip, chunked"}) + "0\r\n\r\n";
        QTest::newRow("an absurd chunk size") << post({"Transfer-Encoding: chunked"}) + "7fffffffffffffff\r\n[]";
        QTest::newRow("a chunk size that is no number") << post({"Transfer-Encoding: chunked"}) + "zz\r\n[]\r\n0\r\n\r\n";
        QTest::newRow("a chunk without its line end") << post({"Transfer-Encoding: chunked"}) + "2\r\n[]xx0\r\n\r\n";
    }

    void refusesAmbiguousFramingAndCloses()
    {
        QFETCH(QByteArray, request);
        QTcpSocket socket;
        socket.connectToHost(_server.url().host(), quint16(_server.url().port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(request);
        QByteArray answer;
        QDeadlineTimer deadline(10000);
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(int(deadline.remainingTime())))
            answer += socket.readAll();
        answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 400"), answer.constData());
        QVERIFY(answer.contains("Connection: close"));
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!deadline.hasExpired());
    }

    void answersRequestsThatFollowEachOtherOnOneConnection()
    {
        const QByteArray request = settingsRequest();
        QTcpSocket socket;
        socket.connectToHost(_server.url().host(), quint16(_server.url().port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(request + request);
        QByteArray answers;
        QDeadlineTimer deadline(10000);
        while (answers.count("HTTP/1.1 200") < 2 && socket.waitForReadyRead(int(deadline.remainingTime())))
            answers += socket.readAll();
        QCOMPARE(answers.count("HTTP/1.1 200"), 2);
    }

    void answersAChunkedBodyWithExtensionsAndATrailer()
    {
        const QByteArray body = R"({"otp_cooldown_seconds": 60})";
        const QByteArray request
            = requestHead("POST", "/devserver/v1/settings", {"Content-Type: application/json", "Transfer-Encoding: chunked"})
            + QByteArray::number(body.size() - 4, 16) + ";name=value\r\n" + body.first(body.size() - 4) + "\r\n4\r\n"
            + body.last(4) + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
        QTcpSocket socket;
        socket.connectToHost(_server.url().host(), quint16(_server.url().port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(request);
        QByteArray answer;
        QDeadlineTimer deadline(10000);
        while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(int(deadline.remainingTime())))
            answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    }

    void answersAHeadThatArrivesInPieces()
    {
        const QByteArray request = settingsRequest();
        QTcpSocket socket;
        socket.connectToHost(_server.url().host(), quint16(_server.url().port()));
        QVERIFY(socket.waitForConnected(5000));
        for (qsizetype at = 0; at < request.size(); at += 7) {
            socket.write(request.mid(at, 7));
            QVERIFY(socket.waitForBytesWritten(1000));
            QTest::qWait(5);
        }
        QByteArray answer = socket.readAll();
        QDeadlineTimer deadline(10000);
        while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(int(deadline.remainingTime())))
            answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    }

    void throwawayClusterSkipsFlushing()
    {
        const ChildCluster cluster(_server.processId());
        QVERIFY(cluster.found());
        QCOMPARE(cluster.show("fsync"), "off");
    }

    void keptClusterWritesDurably()
    {
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        // As root the cluster belongs to postgres, which must be able to reach the folder.
        QFile::setPermissions(dataDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                  | QFileDevice::ExeOther);
        DevServerProcess kept;
        const QString error = kept.start({"--data-dir", dataDir.path()});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ChildCluster cluster(kept.processId());
        QVERIFY(cluster.found());
        QCOMPARE(cluster.show("fsync"), "on");
        QCOMPARE(cluster.show("full_page_writes"), "on");
        QCOMPARE(cluster.show("synchronous_commit"), "on");
        // The kept folders are the server's own: others may at most pass through the top one.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFileInfo(dataDir.path()).permissions() & others, QFileDevice::Permissions());
        const QFileInfo storage(QDir(dataDir.path()).filePath(QStringLiteral("storage")));
        QVERIFY(storage.isDir());
        QCOMPARE(storage.permissions() & (others | QFileDevice::ExeGroup | QFileDevice::ExeOther), QFileDevice::Permissions());
    }

private:
    DevServerProcess _server;
    std::unique_ptr<TestHttp> _http;
};

QTEST_GUILESS_MAIN(TestRobustness)
#include "tst_robustness.moc"
