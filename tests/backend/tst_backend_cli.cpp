// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_fixture.h"
#include "cli_runner.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// ombrel-cli login, whoami and logout end to end against the devserver.
class TestBackendCli : public QObject {
    Q_OBJECT

private:
    // Obtained once in initTestCase from DevServerSession::shared() and used by every test; the
    // raw pointer is never deleted here.
    DevServerSession* _server = nullptr;
    // Holds the session file, the CLI's data directory and link targets for the whole test object,
    // so files stay between tests unless cleanup removes them.
    QTemporaryDir _dir;

    // Every CLI run is pointed at this one path; cleanup deletes it after each test so no test
    // starts signed in.
    QString sessionFile() const { return _dir.filePath("cli-session.json"); }

    // Passes the data directory, session file, server URL and key in that order; the tests that
    // need another backend or no session file build their own CliRunner with the same field order.
    CliRunner runner() const { return CliRunner({_dir.filePath("data"), sessionFile(), _server->url(), _server->key()}); }
    // start only launches the CLI, for the login that must be fed a code on standard input while
    // it runs; cli runs it and hands back exit code and output.
    void start(QProcess& process, const QStringList& args) const { runner().start(process, args); }
    CliRun cli(const QStringList& args) const { return runner().run(args); }

    // Polls the devserver's mailbox every 50 ms until a code for the address shows up or 10
    // seconds pass; on timeout it returns an empty string, which the caller checks with QVERIFY.
    QString waitForCode(const QString& email)
    {
        QDeadlineTimer deadline(10000);
        QString code;
        while (code.isEmpty() && !deadline.hasExpired()) {
            // qWait processes events while it sleeps, so the running CLI process and its pipes
            // keep moving while the loop waits.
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
        // A cooldown of 0 lets the tests ask for codes one after another within the same run.
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
    }

    // Removing the session file after each test keeps one test's login out of the next.
    void cleanup() { QFile::remove(sessionFile()); }

    void loginReadsTheCodeFromStandardInput()
    {
        // Before any login there is no session, so whoami exits with 1.
        QCOMPARE(cli({"whoami"}).exitCode, 1);

        QProcess process;
        // The address is given with blanks and capitals, yet the mailbox is looked up under the
        // trimmed lower-case form, so the CLI must normalise it before asking for a code.
        start(process, {"login", " Stdin@Example.com "});
        const QString code = waitForCode("stdin@example.com");
        QVERIFY(!code.isEmpty());
        // The code goes to the CLI's standard input as one line ending in a newline while the
        // process is still waiting for it.
        process.write(code.toUtf8() + "\n");
        const CliRun login = finishCli(process);
        QCOMPARE(login.exitCode, 0);
        QVERIFY2(login.err.isEmpty(), qPrintable(login.err));

        const CliRun whoami = cli({"whoami"});
        QCOMPARE(whoami.exitCode, 0);
        // whoami prints the email and one more non-empty field separated by a tab, so the trimmed
        // line splits into exactly two parts.
        const QStringList fields = whoami.out.trimmed().split('\t');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.first(), "stdin@example.com");
        QVERIFY(!fields.last().isEmpty());

        // Logout must succeed and also delete the session file; afterwards whoami exits with 1 and
        // prints the not-signed-in line.
        QCOMPARE(cli({"logout"}).exitCode, 0);
        const CliRun signedOut = cli({"whoami"});
        QCOMPARE(signedOut.exitCode, 1);
        QCOMPARE(signedOut.err, "ombrel-cli: inte inloggad\n");
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void loginWithACodeAlreadySent()
    {
        // Asks for the code directly over HTTP, outside the CLI, so login gets it through --code
        // and never reads standard input.
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "given@example.com"}}).status, 200);
        const QString code = _server->http().latestCode("given@example.com");
        QCOMPARE(cli({"login", "given@example.com", "--code", code}).exitCode, 0);
        QVERIFY(cli({"whoami"}).out.startsWith("given@example.com\t"));
    }

    void wrongCodeIsReported()
    {
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "wrong@example.com"}}).status, 200);
        // Picks a code that cannot be the real one: 000001 if the real code is 000000, otherwise
        // 000000.
        const QString wrong = _server->http().latestCode("wrong@example.com") == "000000" ? "000001" : "000000";
        const CliRun run = cli({"login", "wrong@example.com", "--code", wrong});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "ombrel-cli: Koden är fel eller har gått ut\n");
        // A failed verification leaves no session file behind.
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void sessionFileOthersCanReadIsRefused()
    {
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        // Adds read permission for others; whoami must refuse the file with exit code 1 even
        // though it only holds an empty object.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const CliRun run = cli({"whoami"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("kan läsas av andra"), qPrintable(run.err));
    }

    void sessionFileThatIsALinkIsNeverWritten()
    {
        const QString target = _dir.filePath("elsewhere.txt");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a session");
        file.close();
        // The session path becomes a symbolic link to an ordinary file that already exists, and
        // login has to refuse to write through it.
        QVERIFY(QFile::link(target, sessionFile()));
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "link@example.com"}}).status, 200);

        // The code is a valid one, so the link is the only reason the login can fail.
        const CliRun run = cli({"login", "link@example.com", "--code", _server->http().latestCode("link@example.com")});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("symbolisk länk"), qPrintable(run.err));
        // The target still holds its original bytes, which shows nothing was written through the
        // link.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "not a session");
    }

    void unreadableSessionFileIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("cut JSON") << QByteArray("{");
        QTest::newRow("an array") << QByteArray("[]");
        // 20 MiB of bytes computed from each index, so every run feeds the CLI the same large
        // input.
        QByteArray noise(20 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + (i >> 9)) & 0xff);
        QTest::newRow("20 MB of noise") << noise;
    }
    void unreadableSessionFileIsReportedAndKept()
    {
        QFETCH(QByteArray, content);
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Owner-only permissions rule out the permission check, so any failure to read comes from
        // the content alone.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

        // Both whoami and logout must report the unreadable file and exit with 1; the comparison
        // after the loop checks that neither one changed the file.
        for (const QStringList& args : {QStringList{"whoami"}, QStringList{"logout"}}) {
            const CliRun run = cli(args);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.startsWith("ombrel-cli: sessionsfilen kunde inte läsas"), qPrintable(run.err));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == content);
    }

    void logoutWithTheBackendDownForgetsTheSessionHere()
    {
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "offline@example.com"}}).status, 200);
        QCOMPARE(cli({"login", "offline@example.com", "--code", _server->http().latestCode("offline@example.com")}).exitCode, 0);

        const CliRun run
            = CliRunner({_dir.filePath("data"), sessionFile(), QUrl("http://127.0.0.1:9"), _server->key()}).run({"logout"});

        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("gäller tills den går ut"), qPrintable(run.err));
        QVERIFY(!QFile::exists(sessionFile()));
    }

    // The session is due for a refresh and the backend refuses its refresh token: every command
    // finds itself signed out and says why.
    void aRefusedRefreshSaysWhyOnStderr()
    {
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "refused@example.com"}}).status, 200);
        QCOMPARE(cli({"login", "refused@example.com", "--code", _server->http().latestCode("refused@example.com")}).exitCode, 0);
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        // An expiry of 1 lies in the past, which forces a refresh on the next command, and the
        // refresh token is swapped for one the server never handed out.
        stored["expires_at"] = 1;
        stored["refresh_token"] = "never-issued";
        // Truncates the file before writing so no bytes of the longer original are left after the
        // new JSON.
        QVERIFY(file.resize(0));
        file.write(QJsonDocument(stored).toJson());
        file.close();

        // sync has to refresh, gets 400 refresh_token_not_found, prints the reason for the
        // sign-out and then the not-signed-in line, and deletes the session file.
        const CliRun run = cli({"sync"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 "ombrel-cli: Du har loggats ut: inloggningen kunde inte förnyas (servern svarade 400 "
                 "refresh_token_not_found). Logga in igen (ombrel-cli login)\n"
                 "ombrel-cli: inte inloggad\n");
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void loginWithoutACredentialStoreNamesTheSessionFileOption()
    {
        // Saves the session-bus address and points it at a socket path that does not exist in the
        // temporary directory, so no D-Bus credential store can be reached during the run.
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + _dir.filePath("no-bus").toUtf8());
        // An empty session-file path leaves the CLI with no session file to use; the error must
        // name the --session-file option and nothing may go to standard output.
        const CliRun run = CliRunner({_dir.filePath("data"), QString(), _server->url(), _server->key()})
                               .run({"login", "nostore@example.com", "--code", "123456"});
        // Restored before any QCOMPARE, since a failing check returns early and would leave later
        // tests pointed at the missing bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("--session-file"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void tooManyWrongCodesAreReportedInSwedish()
    {
        // A burst of 1 and no hourly attempts leave room for one verification: the first wrong
        // code uses it up, and the second is refused as too many attempts.
        _server->changeSettings({{"verify_burst", 1}, {"verify_attempts_per_hour", 0}});
        QCOMPARE(_server->http().postJson("/auth/v1/otp", QJsonObject{{"email", "many@example.com"}}).status, 200);
        const QString wrong = _server->http().latestCode("many@example.com") == "000000" ? "000001" : "000000";
        QCOMPARE(cli({"login", "many@example.com", "--code", wrong}).exitCode, 1);
        const CliRun limited = cli({"login", "many@example.com", "--code", wrong});
        // The limits are raised again before the checks, since a failing QCOMPARE returns early
        // and would leave the shared server throttling every later test.
        _server->changeSettings({{"verify_burst", 1000000}, {"verify_attempts_per_hour", 1000000000}});

        QCOMPARE(limited.exitCode, 1);
        QCOMPARE(limited.err, "ombrel-cli: För många försök: vänta en stund och försök igen\n");
    }
};

QTEST_GUILESS_MAIN(TestBackendCli)
#include "tst_backend_cli.moc"
