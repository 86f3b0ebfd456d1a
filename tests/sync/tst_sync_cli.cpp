// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"
#include "sync_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// ombrel-cli sync, sync --watch and the changing commands across two data folders of one user.
class TestSyncCli : public QObject {
    Q_OBJECT

private:
    DevServerSession* _server = nullptr;
    QTemporaryDir _dir;

    QString dataDir(const QString& device) const { return _dir.filePath(device + "/data"); }
    QString sessionFile(const QString& device) const { return _dir.filePath(device + "/session.json"); }

    // Signs the device's CLI session in, as `ombrel-cli login` would leave it.
    void signIn(const QString& device, const QString& email)
    {
        QDir().mkpath(_dir.filePath(device));
        BackendClient client(BackendConfig::make(_server->url().toString(), _server->key()),
                             std::make_unique<FileSessionStore>(sessionFile(device)));
        AuthService auth(client.auth());
        blockingWait(auth.requestOtp(email));
        blockingWait(auth.verifyOtp(email, _server->http().latestCode(email)));
    }

    CliRunner runner(const QString& device, const QString& url = {}) const
    {
        const QUrl backend = url.isEmpty() ? _server->url() : QUrl(url);
        return CliRunner({dataDir(device), sessionFile(device), backend, _server->key()});
    }

    CliRun cli(const QString& device, const QStringList& args, const QString& url = {}) const
    {
        return runner(device, url).run(args);
    }

    NotePtr noteIn(const QString& device, const QString& id) const
    {
        NotesRepo repo(dataDir(device));
        repo.init();
        return repo.byId(id);
    }

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
        signIn("a", "cli@example.com");
        signIn("b", "cli@example.com");
    }

    void changesArePublishedAndSyncBringsThem()
    {
        const CliRun created = cli("a", {"new", "--title", "Från A", "--body", "Skriven i terminalen"});
        QCOMPARE(created.exitCode, 0);
        QCOMPARE(created.err, QString());
        const QString id = created.out.trimmed();

        const CliRun synced = cli("b", {"sync"});
        QCOMPARE(synced.exitCode, 0);
        QCOMPARE(synced.out, "hämtade 1, skickade 0\n");
        QCOMPARE(noteIn("b", id)->body(), "Skriven i terminalen");

        QCOMPARE(cli("a", {"trash", id}).exitCode, 0);
        QCOMPARE(cli("b", {"sync"}).out, "hämtade 1, skickade 0\n");
        QVERIFY(noteIn("b", id)->trashed);

        // A deletion stays deleted: B, unchanged since, deletes its copy too.
        QCOMPARE(cli("a", {"delete", id}).exitCode, 0);
        QCOMPARE(cli("b", {"sync"}).out, "hämtade 1, skickade 0\n");
        QVERIFY(!noteIn("b", id));
        QCOMPARE(cli("b", {"sync"}).out, "hämtade 0, skickade 0\n");
    }

    void anUnreachableBackendLeavesTheChangeLocalUntilTheNextSync()
    {
        const CliRun offline = cli("b", {"new", "--title", "Utan nät"}, "http://127.0.0.1:9");
        QCOMPARE(offline.exitCode, 0);
        QVERIFY2(offline.err.contains("varning"), qPrintable(offline.err));
        const QString id = offline.out.trimmed();
        QVERIFY(noteIn("b", id));

        QCOMPARE(cli("b", {"sync"}).out, "hämtade 0, skickade 1\n");
        QCOMPARE(cli("a", {"sync"}).exitCode, 0);
        QCOMPARE(noteIn("a", id)->title, "Utan nät");
    }

    void aNoteNewerThanItsRowIsPushedBySync()
    {
        const QString id = cli("a", {"new", "--title", "Ändras utan session"}).out.trimmed();
        const CliRunner signedOut({.dataDir = dataDir("a"), .sessionFile = _dir.filePath("none.json")});
        QCOMPARE(signedOut.run({"favorite", id}).exitCode, 0);
        QCOMPARE(cli("a", {"sync"}).out, "hämtade 0, skickade 1\n");
        QCOMPARE(cli("b", {"sync"}).exitCode, 0);
        QVERIFY(noteIn("b", id)->favorite);
    }

    void watchAppliesChangesUntilTerminated()
    {
        QProcess watch;
        runner("b").start(watch, {"sync", "--watch"});
        QTRY_VERIFY_WITH_TIMEOUT(watch.canReadLine(), 10000);
        QVERIFY(watch.readLine().startsWith("hämtade"));

        const QString id = cli("a", {"new", "--title", "Medan B lyssnar"}).out.trimmed();
        QTRY_VERIFY_WITH_TIMEOUT(noteIn("b", id) && noteIn("b", id)->title == "Medan B lyssnar", 10000);

        ::kill(pid_t(watch.processId()), SIGTERM);
        QVERIFY(watch.waitForFinished(10000));
        QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
        QCOMPARE(watch.exitCode(), 0);
    }

    // Any error status of the pull (the changes view) or of the push (the notes table) leaves the
    // command alive: the note is made here, a warning names the failure, and the exit code is 0. A
    // 401 refreshes the session and goes through.
    void aChangingCommandSurvivesEveryErrorStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("warning");
        for (const char* method : {"GET", "POST"}) {
            for (int status : {400, 403, 409, 500, 503})
                QTest::addRow("%s %d", method, status)
                    << status << QString(method)
                    << QString(QByteArray(method) == "POST" && status < 500 ? "servern tog inte emot" : "varning");
            QTest::addRow("%s 401", method) << 401 << QString(method) << QString();
        }
    }

    void aChangingCommandSurvivesEveryErrorStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, method);
        QFETCH(QString, warning);
        _server->failNext(method == "GET" ? "/rest/v1/note_changes" : "/rest/v1/notes", status, 1, method);
        const CliRun created = cli("a", {"new", "--title", "Trots fel", "--body", "Finns kvar"});
        _server->reset();
        QCOMPARE(created.exitCode, 0);
        if (warning.isEmpty())
            QCOMPARE(created.err, QString());
        else
            QVERIFY2(created.err.contains(warning), qPrintable(created.err));
        const NotePtr note = noteIn("a", created.out.trimmed());
        QVERIFY(note);
        QCOMPARE(note->body(), "Finns kvar");

        const CliRun synced = cli("a", {"sync"});
        QCOMPARE(synced.exitCode, 0);
        QCOMPARE(synced.err, QString());
    }

    void syncFailsOnEveryErrorStatusWithItsMessage_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {400, 403, 409, 500, 503})
            QTest::addRow("%d", status) << status;
    }

    void syncFailsOnEveryErrorStatusWithItsMessage()
    {
        QFETCH(int, status);
        _server->failNext("/rest/v1/note_changes", status, 1, "GET");
        const CliRun failed = cli("a", {"sync"});
        _server->reset();
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(QStringLiteral("Injected failure %1").arg(status)), qPrintable(failed.err));
        QCOMPARE(failed.out, QString());
    }

    // A data folder first synced by one account uploads nothing for another until the user says
    // so with --adopt-folder, which --help and the refusal both name.
    void aFolderOfAnotherAccountWaitsForAdoptFolder()
    {
        signIn("first", "forsta@example.com");
        signIn("other", "annan@example.com");
        const CliRunner first({dataDir("d"), sessionFile("first"), _server->url(), _server->key()});
        QCOMPARE(first.run({"sync"}).out, "hämtade 0, skickade 0\n");
        const CliRunner signedOut({.dataDir = dataDir("d"), .sessionFile = _dir.filePath("none.json")});
        QCOMPARE(signedOut.run({"new", "--title", "Skriven utloggad"}).exitCode, 0);
        const CliRunner other({dataDir("d"), sessionFile("other"), _server->url(), _server->key()});
        const CliRunner otherElsewhere({dataDir("e"), sessionFile("other"), _server->url(), _server->key()});
        QVERIFY(other.run({"--help"}).out.contains("--adopt-folder"));

        const CliRun held = other.run({"sync"});
        QCOMPARE(held.exitCode, 1);
        QVERIFY2(held.err.contains("ombrel-cli sync --adopt-folder") && held.err.contains("annan@example.com"),
                 qPrintable(held.err));
        const CliRun changed = other.run({"new", "--title", "Skriven av det andra kontot"});
        QCOMPARE(changed.exitCode, 0);
        QVERIFY2(changed.err.contains("--adopt-folder"), qPrintable(changed.err));
        QCOMPARE(otherElsewhere.run({"sync"}).out, "hämtade 0, skickade 0\n");

        const CliRun adopted = other.run({"sync", "--adopt-folder"});
        QCOMPARE(adopted.exitCode, 0);
        QCOMPARE(adopted.err, QString());
        QCOMPARE(adopted.out, "hämtade 0, skickade 2\n");
        QCOMPARE(otherElsewhere.run({"sync"}).out, "hämtade 2, skickade 0\n");
        QCOMPARE(other.run({"sync"}).out, "hämtade 0, skickade 0\n");
    }
};

QTEST_GUILESS_MAIN(TestSyncCli)
#include "tst_sync_cli.moc"
