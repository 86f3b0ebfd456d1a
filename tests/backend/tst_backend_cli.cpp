#include "backend_fixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// ombrel-cli login, whoami and logout end to end against the devserver.
class TestBackendCli : public QObject {
    Q_OBJECT

private:
    struct Run {
        int exitCode;
        QString out;
        QString err;
    };

    DevServerSession* _server = nullptr;
    QTemporaryDir _dir;

    QString sessionFile() const { return _dir.filePath("cli-session.json"); }

    void start(QProcess& process, const QStringList& args) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMBREL_BACKEND_URL", _server->url().toString());
        environment.insert("OMBREL_BACKEND_KEY", _server->key());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(OMBREL_CLI),
                      QStringList{"--data-dir", _dir.filePath("data"), "--session-file", sessionFile()} + args);
    }

    static Run finish(QProcess& process)
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            qFatal("ombrel-cli did not finish");
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    Run cli(const QStringList& args)
    {
        QProcess process;
        start(process, args);
        return finish(process);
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
        const Run login = finish(process);
        QCOMPARE(login.exitCode, 0);
        QVERIFY2(login.err.isEmpty(), qPrintable(login.err));

        const Run whoami = cli({"whoami"});
        QCOMPARE(whoami.exitCode, 0);
        const QStringList fields = whoami.out.trimmed().split('\t');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.first(), "stdin@example.com");
        QVERIFY(!fields.last().isEmpty());

        QCOMPARE(cli({"logout"}).exitCode, 0);
        const Run signedOut = cli({"whoami"});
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
        const Run run = cli({"login", "wrong@example.com", "--code", wrong});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "ombrel-cli: Token has expired or is invalid\n");
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void sessionFileOthersCanReadIsRefused()
    {
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const Run run = cli({"whoami"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("kan läsas av andra"), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestBackendCli)
#include "tst_backend_cli.moc"
