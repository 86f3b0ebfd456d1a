#include "backend_fixture.h"
#include "cli_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// ombrel-cli login, whoami and logout end to end against the devserver.
class TestBackendCli : public QObject {
    Q_OBJECT

private:
    DevServerSession* _server = nullptr;
    QTemporaryDir _dir;

    QString sessionFile() const { return _dir.filePath("cli-session.json"); }

    void start(QProcess& process, const QStringList& args) const
    {
        startCli(process, {QStringLiteral(OMBREL_CLI), _server->url(), _server->key(), _dir.filePath("data"), sessionFile()},
                 args);
    }

    CliRun cli(const QStringList& args)
    {
        QProcess process;
        start(process, args);
        return finishCli(process);
    }

    QString waitForCode(const QString& email)
    {
        QDeadlineTimer deadline(10000);
        QString code;
        while (code.isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(50);
            code = _server->http().latestCode(email);
        }
        return code;
    }

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
    }

    void cleanup() { QFile::remove(sessionFile()); }

    void loginReadsTheCodeFromStandardInput()
    {
        QCOMPARE(cli({"whoami"}).exitCode, 1);

        QProcess process;
        start(process, {"login", " Stdin@Example.com "});
        const QString code = waitForCode("stdin@example.com");
        QVERIFY(!code.isEmpty());
        process.write(code.toUtf8() + "\n");
        const CliRun login = finishCli(process);
        QCOMPARE(login.exitCode, 0);
        QVERIFY2(login.err.isEmpty(), qPrintable(login.err));

        const CliRun whoami = cli({"whoami"});
        QCOMPARE(whoami.exitCode, 0);
        const QStringList fields = whoami.out.trimmed().split('\t');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.first(), "stdin@example.com");
        QVERIFY(!fields.last().isEmpty());

        QCOMPARE(cli({"logout"}).exitCode, 0);
        const CliRun signedOut = cli({"whoami"});
        QCOMPARE(signedOut.exitCode, 1);
        QCOMPARE(signedOut.err, "ombrel-cli: inte inloggad\n");
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void loginWithACodeAlreadySent()
    {
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "given@example.com"}}).status, 200);
        const QString code = _server->http().latestCode("given@example.com");
        QCOMPARE(cli({"login", "given@example.com", "--code", code}).exitCode, 0);
        QVERIFY(cli({"whoami"}).out.startsWith("given@example.com\t"));
    }

    void wrongCodeIsReported()
    {
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "wrong@example.com"}}).status, 200);
        const QString wrong = _server->http().latestCode("wrong@example.com") == "000000" ? "000001" : "000000";
        const CliRun run = cli({"login", "wrong@example.com", "--code", wrong});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "ombrel-cli: Koden är fel eller har gått ut\n");
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void sessionFileOthersCanReadIsRefused()
    {
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const CliRun run = cli({"whoami"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("kan läsas av andra"), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestBackendCli)
#include "tst_backend_cli.moc"
