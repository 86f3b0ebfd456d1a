// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "git_fixture.h"

#include "services/git_process.h"
#include "services/git_sync.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Puts a logging stand-in named git first on PATH that records each command line and runs the real git.
class GitCommandLog {
public:
    GitCommandLog() : _oldPath(qgetenv("PATH"))
    {
        const QString realGit = QStandardPaths::findExecutable("git");
        const QString script = _bin.filePath("git");
        writeFile(script,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexec '%2' \"$@\"\n")
                      .arg(_bin.filePath("log"), realGit)
                      .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", _bin.path().toUtf8() + ':' + _oldPath);
    }
    ~GitCommandLog() { qputenv("PATH", _oldPath); }

    QStringList commands() const
    {
        QFile log(_bin.filePath("log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        // Every command carries the same fixed settings first; the tests look at what follows them.
        static const QRegularExpression fixedSettings("^(-c \\S+ )*");
        QStringList commands = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        for (QString& command : commands)
            command.remove(fixedSettings);
        return commands;
    }

private:
    QTemporaryDir _bin;
    QByteArray _oldPath;
};

Profile deviceProfile(const QString& name, const QString& remote = {})
{
    Profile profile;
    profile.displayName = name;
    profile.gitBranch = QStringLiteral("main");
    profile.gitAuthorName = name;
    profile.gitAuthorEmail = name.toLower() + QStringLiteral("@example.org");
    if (!remote.isEmpty())
        profile.gitRemoteUrl = remote;
    return profile;
}

QString head(const QString& dir) { return runGit(dir, {"rev-parse", "HEAD"}).stdOut; }

QStringList titles(const NotesRepo& repo)
{
    QStringList result;
    for (const NotePtr& note : repo.all())
        result << note->title;
    result.sort();
    return result;
}

// Every entry below the folder that is a symbolic link, by relative path.
QStringList linksBelow(const QString& root)
{
    QStringList links;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink())
            links << QDir(root).relativeFilePath(path);
    }
    return links;
}

// Answers every HTTP request with "401 Unauthorized", so git has to ask for a user name and password.
class AuthAskingServer {
public:
    AuthAskingServer()
    {
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->peek(1 << 16).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"ombrel\"\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
        });
        if (!_server.listen(QHostAddress::LocalHost))
            qFatal("no port for the test server");
    }
    quint16 port() const { return _server.serverPort(); }

private:
    QTcpServer _server;
};

// One device: a data folder with its notes repository and its stored profile.
struct Device {
    Device(const QString& root, const Profile& profile) : root(root), repo(root), git(root)
    {
        repo.init();
        ProfileStore(Profile::empty(), root).save(profile);
    }
    void addNote(const QString& title, const QString& body)
    {
        NotePtr note = repo.create();
        note->setBody(body);
        repo.rename(note, title);
    }
    GitResult run(QCoro::Task<GitResult>&& task) { return QCoro::waitFor(std::move(task)); }

    QString root;
    NotesRepo repo;
    GitSync git;
};

} // namespace

class GitSyncTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { _environment = std::make_unique<GitIsolation>(); }
    void init()
    {
        _tmp = std::make_unique<QTemporaryDir>();
        _remote = _tmp->filePath("remote.git");
        makeBareRemote(_remote);
    }

    void initOnFreshFolderRunsInitAndCheckoutOnly()
    {
        const QString root = _tmp->filePath("data");
        QDir().mkpath(root);
        GitSync git(root);
        QVERIFY(!git.isRepo());
        GitCommandLog log;

        const GitResult result = QCoro::waitFor(git.init(Profile::empty()));

        QVERIFY(result.ok());
        QCOMPARE(result.message(), QStringLiteral("Repo initierat på \"main\"."));
        QCOMPARE(log.commands(), QStringList({"init", "config core.symlinks false", "checkout -B main"}));
        QVERIFY(git.isRepo());
        QCOMPARE(filesBelow(root).value(".gitignore"), QByteArray(".DS_Store\nThumbs.db\n"));
        QCOMPARE(runGit(root, {"symbolic-ref", "--short", "HEAD"}).stdOut, QStringLiteral("main"));
    }

    void initAgainReconfiguresTheRemote()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        const QString other = _tmp->filePath("other.git");
        GitCommandLog log;

        QVERIFY(device.run(device.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(device.run(device.git.init(deviceProfile("Ada", other))).ok());

        const QStringList remoteCommands = log.commands().filter(QRegularExpression("^remote "));
        QCOMPARE(remoteCommands,
                 QStringList({"remote get-url origin", "remote add -- origin " + _remote, "remote get-url origin",
                              "remote set-url -- origin " + other}));
        QCOMPARE(runGit(device.root, {"remote", "get-url", "origin"}).stdOut, other);
        QCOMPARE(runGit(device.root, {"config", "user.email"}).stdOut, QStringLiteral("ada@example.org"));
    }

    void initKeepsAnExistingGitignore()
    {
        const QString root = _tmp->filePath("data");
        writeFile(root + "/.gitignore", "*.tmp\n");
        GitSync git(root);
        QVERIFY(QCoro::waitFor(git.init(Profile::empty())).ok());
        QCOMPARE(filesBelow(root).value(".gitignore"), QByteArray("*.tmp\n"));
    }

    void commitTwiceHasNothingToCommit()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        device.addNote("Första", "text");
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());

        const GitResult first = device.run(device.git.commitAll("ombrel: snapshot 1"));
        QVERIFY2(first.ok(), qPrintable(first.message()));
        QVERIFY(first.message().contains("ombrel: snapshot 1"));
        const GitResult second = device.run(device.git.commitAll("ombrel: snapshot 2"));

        QVERIFY(second.ok());
        QCOMPARE(second.message(), QStringLiteral("Inget att committa — allt är redan synkat."));
        QCOMPARE(runGit(device.root, {"rev-list", "--count", "HEAD"}).stdOut, QStringLiteral("1"));
    }

    void secondDeviceJoinsTheRemoteAndBothSidesKeepTheirNotes()
    {
        Device a(_tmp->filePath("a"), deviceProfile("Ada", _remote));
        a.addNote("Från A", "skrivet på A");
        QVERIFY(a.run(a.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(a.run(a.git.commitAll("ombrel: snapshot A")).ok());
        const GitResult pushedA = a.run(a.git.push(deviceProfile("Ada", _remote)));
        QVERIFY2(pushedA.ok(), qPrintable(pushedA.message()));

        Device b(_tmp->filePath("b"), deviceProfile("Bea", _remote));
        b.addNote("Från B", "skrivet på B");
        const QMap<QString, QByteArray> filesOfB = filesBelow(b.root);

        QVERIFY(b.run(b.git.init(deviceProfile("Bea", _remote))).ok());
        const GitResult pulled = b.run(b.git.pull(deviceProfile("Bea", _remote)));
        QVERIFY2(pulled.ok(), qPrintable(pulled.message()));
        b.repo.reload();
        QCOMPARE(titles(b.repo), QStringList({"Från A", "Från B"}));
        for (auto it = filesOfB.begin(); it != filesOfB.end(); ++it)
            QCOMPARE(filesBelow(b.root).value(it.key()), it.value());

        QVERIFY(b.run(b.git.commitAll("ombrel: snapshot B")).ok());
        const GitResult pushedB = b.run(b.git.push(deviceProfile("Bea", _remote)));
        QVERIFY2(pushedB.ok(), qPrintable(pushedB.message()));
        QVERIFY(a.run(a.git.pull(deviceProfile("Ada", _remote))).ok());
        a.repo.reload();
        QCOMPARE(titles(a.repo), QStringList({"Från A", "Från B"}));
        QCOMPARE(filesBelow(a.root), filesBelow(b.root));
    }

    void conflictingPullLeavesEverythingAsBefore_data()
    {
        QTest::addColumn<bool>("commitOnB");
        // The rebase of B's commit stops on the conflict.
        QTest::newRow("committed conflicting edit") << true;
        // The pull itself goes through; putting B's edit back on top of it conflicts.
        QTest::newRow("uncommitted conflicting edit") << false;
    }
    void conflictingPullLeavesEverythingAsBefore()
    {
        QFETCH(bool, commitOnB);
        Device a(_tmp->filePath("a"), deviceProfile("Ada", _remote));
        writeFile(a.root + "/notes/delad.md", "version 1\n");
        writeFile(a.root + "/notes/annan.md", "orörd\n");
        QVERIFY(a.run(a.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(a.run(a.git.commitAll("ombrel: snapshot 1")).ok());
        QVERIFY(a.run(a.git.push(deviceProfile("Ada", _remote))).ok());
        Device b(_tmp->filePath("b"), deviceProfile("Ada", _remote));
        QVERIFY(b.run(b.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(b.run(b.git.pull(deviceProfile("Ada", _remote))).ok());

        writeFile(a.root + "/notes/delad.md", "ändrad på A\n");
        QVERIFY(a.run(a.git.commitAll("ombrel: snapshot 2")).ok());
        QVERIFY(a.run(a.git.push(deviceProfile("Ada", _remote))).ok());
        writeFile(b.root + "/notes/delad.md", "ändrad på B\n");
        if (commitOnB)
            QVERIFY(b.run(b.git.commitAll("ombrel: snapshot 2")).ok());
        writeFile(b.root + "/notes/annan.md", "ändrad men inte committad\n");
        writeFile(b.root + "/notes/ny.md", "ny fil\n");
        const QMap<QString, QByteArray> filesBefore = filesBelow(b.root);
        const QString headBefore = head(b.root);
        const QString statusBefore = runGit(b.root, {"status", "--porcelain"}).stdOut;

        const GitResult pulled = b.run(b.git.pull(deviceProfile("Ada", _remote)));

        QVERIFY(!pulled.ok());
        QVERIFY2(pulled.message().contains("delad.md"), qPrintable(pulled.message()));
        // Progress redrawn in place is shown in its last state only.
        QVERIFY2(!pulled.message().contains('\r'), qPrintable(pulled.message()));
        QCOMPARE(filesBelow(b.root), filesBefore);
        QCOMPARE(head(b.root), headBefore);
        QCOMPARE(runGit(b.root, {"status", "--porcelain"}).stdOut, statusBefore);
        QCOMPARE(runGit(b.root, {"stash", "list"}).stdOut, QString());
        QVERIFY(!QFileInfo::exists(b.root + "/.git/rebase-merge"));
        QVERIFY(!QFileInfo::exists(b.root + "/.git/rebase-apply"));
    }

    void pulledLinksArriveAsPlainFiles_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("inside notes") << "notes/länk.md";
        QTest::newRow("inside attachments") << "attachments/länk.png";
    }
    void pulledLinksArriveAsPlainFiles()
    {
        QFETCH(QString, link);
        const QString outside = _tmp->filePath("utanför");
        writeFile(outside + "/hemlig.md", "inte Ombrels\n");
        Device a(_tmp->filePath("a"), deviceProfile("Ada", _remote));
        writeFile(a.root + "/notes/delad.md", "text\n");
        writeFile(a.root + "/attachments/0123456789abcdef.png", "bild");
        QVERIFY(a.run(a.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(a.run(a.git.commitAll("ombrel: snapshot 1")).ok());
        QVERIFY(a.run(a.git.push(deviceProfile("Ada", _remote))).ok());

        const QString other = _tmp->filePath("other");
        QCOMPARE(runGit(_tmp->path(), {"clone", "-q", "-b", "main", _remote, other}).exitCode, 0);
        QVERIFY(QFile::link(outside + "/hemlig.md", other + "/" + link));
        QCOMPARE(runGit(other, {"add", "-A"}).exitCode, 0);
        QCOMPARE(runGit(other, {"-c", "user.name=Mallory", "-c", "user.email=m@example.org", "commit", "-qm", "länk"}).exitCode,
                 0);
        QCOMPARE(runGit(other, {"push", "-q", "origin", "main"}).exitCode, 0);

        const GitResult pulled = a.run(a.git.pull(deviceProfile("Ada", _remote)));

        QVERIFY2(pulled.ok(), qPrintable(pulled.message()));
        QCOMPARE(linksBelow(a.root), QStringList());
        QVERIFY(QFileInfo(a.root + "/" + link).isFile());
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"hemlig.md"}));
        QCOMPARE(runGit(a.root, {"config", "core.symlinks"}).stdOut, QStringLiteral("false"));
    }

    void pullThatReplacesADataFolderIsUndone_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("asLink");
        QTest::newRow("notes as a link") << "notes" << true;
        QTest::newRow("attachments as a link") << "attachments" << true;
        QTest::newRow("notes as a plain file") << "notes" << false;
    }
    void pullThatReplacesADataFolderIsUndone()
    {
        QFETCH(QString, folder);
        QFETCH(bool, asLink);
        Device a(_tmp->filePath("a"), deviceProfile("Ada", _remote));
        writeFile(a.root + "/notes/delad.md", "text\n");
        writeFile(a.root + "/attachments/0123456789abcdef.png", "bild");
        QVERIFY(a.run(a.git.init(deviceProfile("Ada", _remote))).ok());
        QVERIFY(a.run(a.git.commitAll("ombrel: snapshot 1")).ok());
        QVERIFY(a.run(a.git.push(deviceProfile("Ada", _remote))).ok());
        const QString other = _tmp->filePath("other");
        QCOMPARE(runGit(_tmp->path(), {"clone", "-q", "-b", "main", _remote, other}).exitCode, 0);
        QCOMPARE(runGit(other, {"rm", "-rq", folder}).exitCode, 0);
        if (asLink)
            QVERIFY(QFile::link(_tmp->filePath("utanför"), other + "/" + folder));
        else
            writeFile(other + "/" + folder, "ingen mapp\n");
        QCOMPARE(runGit(other, {"add", "-A"}).exitCode, 0);
        QCOMPARE(
            runGit(other, {"-c", "user.name=Mallory", "-c", "user.email=m@example.org", "commit", "-qm", "ingen mapp"}).exitCode,
            0);
        QCOMPARE(runGit(other, {"push", "-q", "origin", "main"}).exitCode, 0);
        writeFile(a.root + "/profile-utkast.txt", "lokal ändring\n");
        const QMap<QString, QByteArray> filesBefore = filesBelow(a.root);
        const QString headBefore = head(a.root);

        const GitResult pulled = a.run(a.git.pull(deviceProfile("Ada", _remote)));

        QVERIFY(!pulled.ok());
        QVERIFY2(pulled.message().contains("\"" + folder + "\""), qPrintable(pulled.message()));
        QCOMPARE(head(a.root), headBefore);
        QCOMPARE(filesBelow(a.root), filesBefore);
        QVERIFY(QFileInfo(a.root + "/" + folder).isDir());
        a.repo.reload();
        QCOMPARE(a.repo.all().size(), 1);
    }

    void commitShowsNamesAsTheyAreOnDisk()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        device.addNote("Smörgås", "med ost");
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());

        const GitResult committed = device.run(device.git.commitAll("ombrel: snapshot"));

        QVERIFY2(committed.message().contains("notes/Smörgås"), qPrintable(committed.message()));
    }

    void remoteThatNeverAnswersIsStopped_data()
    {
        QTest::addColumn<int>("overallMs");
        QTest::addColumn<int>("silenceMs");
        QTest::addColumn<QString>("message");
        QTest::newRow("silent too long") << 600000 << 300 << "git svarade inte på 1 s och stoppades.";
        QTest::newRow("running too long") << 300 << 600000 << "git tog längre än 1 s och stoppades.";
    }
    void remoteThatNeverAnswersIsStopped()
    {
        QFETCH(int, overallMs);
        QFETCH(int, silenceMs);
        QFETCH(QString, message);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());
        const QString url = QStringLiteral("git://127.0.0.1:%1/anteckningar.git").arg(silent.serverPort());
        QCOMPARE(runGit(device.root, {"remote", "add", "origin", url}).exitCode, 0);
        const GitSync git(device.root, {std::chrono::milliseconds(overallMs), std::chrono::milliseconds(silenceMs)});

        const GitResult pulled = QCoro::waitFor(git.pull(deviceProfile("Ada")));

        QVERIFY(!pulled.ok());
        QVERIFY2(pulled.message().endsWith(message), qPrintable(pulled.message()));
    }

    void gitNeverAsksForAPassword()
    {
        AuthAskingServer server;
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());
        const QString url = QStringLiteral("http://127.0.0.1:%1/anteckningar.git").arg(server.port());
        QCOMPARE(runGit(device.root, {"remote", "add", "origin", url}).exitCode, 0);
        const QString asked = _tmp->filePath("asked");
        const QString askpass = _tmp->filePath("askpass");
        writeFile(askpass, QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\necho hemligt\n").arg(asked).toUtf8());
        QFile::setPermissions(askpass, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("GIT_ASKPASS", askpass.toUtf8());
        qputenv("SSH_ASKPASS", askpass.toUtf8());
        qunsetenv("GIT_TERMINAL_PROMPT");

        const GitResult pulled = device.run(device.git.pull(deviceProfile("Ada")));
        qunsetenv("GIT_ASKPASS");
        qunsetenv("SSH_ASKPASS");
        qputenv("GIT_TERMINAL_PROMPT", "0");

        QVERIFY(!pulled.ok());
        QVERIFY2(!QFileInfo::exists(asked), qPrintable(pulled.message()));
        QVERIFY2(pulled.message().contains("Username"), qPrintable(pulled.message()));
    }

    void failedPushGivesTheTextOfStandardError()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());
        QVERIFY(device.run(device.git.commitAll("ombrel: snapshot")).ok());

        const GitResult pushed = device.run(device.git.push(deviceProfile("Ada")));

        const GitRun raw = QCoro::waitFor(runGitCommand(device.root, {"push", "--progress", "-u", "--", "origin", "main"}, {}));
        QVERIFY(raw.stdOut.isEmpty());
        QVERIFY(!raw.stdErr.trimmed().isEmpty());
        QVERIFY(!pushed.ok());
        QCOMPARE(pushed.message(), raw.stdErr.trimmed());
    }

    void combinedOutput_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("combined");
        QTest::newRow("both") << "out"
                              << "err"
                              << "out\nerr";
        QTest::newRow("both with line feeds") << "out\n"
                                              << "err\n"
                                              << "out\n\nerr";
        QTest::newRow("only stderr") << ""
                                     << "  fatal: nej\n"
                                     << "fatal: nej";
        QTest::newRow("only stdout") << "klart\n"
                                     << ""
                                     << "klart";
        QTest::newRow("inner white space kept") << "  a  \n"
                                                << "  b"
                                                << "a  \n\n  b";
        QTest::newRow("white space only stdout") << "  "
                                                 << "err"
                                                 << "err";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "";
    }
    void combinedOutput()
    {
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, combined);
        QCOMPARE((GitRun{1, out, err}.combinedOutput()), combined);
    }

    void missingGitIsReportedWithTheStartError_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("withBranch");
        QTest::newRow("init") << "init" << false;
        QTest::newRow("init with a branch") << "init" << true;
        QTest::newRow("commit") << "commit" << false;
        QTest::newRow("pull") << "pull" << true;
        QTest::newRow("push") << "push" << false;
    }
    void missingGitIsReportedWithTheStartError()
    {
        QFETCH(QString, operation);
        QFETCH(bool, withBranch);
        const QString root = _tmp->filePath("data");
        QDir().mkpath(root);
        GitSync git(root);
        Profile profile;
        if (withBranch)
            profile.gitBranch = QStringLiteral("main");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", _tmp->filePath("empty").toUtf8());
        // Started as the driver starts git, with an environment of its own, so Qt words the error the same way.
        QProcess probe;
        probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        probe.start("git", {"--version"});
        probe.waitForFinished();
        const QString startError = probe.errorString();

        const bool available = QCoro::waitFor(git.gitAvailable());
        const GitResult result = QCoro::waitFor(operation == "init"         ? git.init(profile)
                                                    : operation == "commit" ? git.commitAll("ombrel: snapshot")
                                                    : operation == "pull"   ? git.pull(profile)
                                                                            : git.push(profile));
        qputenv("PATH", oldPath);

        QVERIFY(!available);
        QVERIFY(!result.ok());
        QVERIFY(!startError.isEmpty());
        QCOMPARE(result.message(), startError);
        QVERIFY(!QFileInfo::exists(root + "/.gitignore"));
    }

    void optionLikeValuesAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("message");
        const QString dash = QStringLiteral("Branchen \"%1\" avvisades: den får inte börja med \"-\".");
        const QString invalid = QStringLiteral("Branchen \"%1\" avvisades: git godtar den inte som branchnamn.");
        QTest::newRow("init, option as branch") << "init"
                                                << "--orphan=x"
                                                << "" << dash.arg("--orphan=x");
        QTest::newRow("init, invalid branch") << "init"
                                              << "a..b"
                                              << "" << invalid.arg("a..b");
        QTest::newRow("init, empty branch") << "init"
                                            << ""
                                            << "" << invalid.arg("");
        QTest::newRow("init, option as remote")
            << "init"
            << "main"
            << "--upload-pack=touch pwned"
            << "Remote-adressen \"--upload-pack=touch pwned\" avvisades: den får inte börja med \"-\".";
        QTest::newRow("pull, option as branch") << "pull"
                                                << "--upload-pack=touch pwned"
                                                << "" << dash.arg("--upload-pack=touch pwned");
        QTest::newRow("pull, invalid branch") << "pull"
                                              << "x y"
                                              << "" << invalid.arg("x y");
        QTest::newRow("push, option as branch") << "push"
                                                << "--force"
                                                << "" << dash.arg("--force");
        QTest::newRow("push, invalid branch") << "push"
                                              << "main:other"
                                              << "" << invalid.arg("main:other");
        QTest::newRow("push, forced push as branch") << "push"
                                                     << "+main"
                                                     << "" << invalid.arg("+main");
        QTest::newRow("pull, forced fetch as branch") << "pull"
                                                      << "+main"
                                                      << "" << invalid.arg("+main");
        QTest::newRow("push, full ref as branch") << "push"
                                                  << "refs/heads/main"
                                                  << "" << invalid.arg("refs/heads/main");
        QTest::newRow("push, previous branch") << "push"
                                               << "@{-1}"
                                               << "" << invalid.arg("@{-1}");
    }
    void optionLikeValuesAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, branch);
        QFETCH(QString, remote);
        QFETCH(QString, message);
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        if (operation != "init") {
            QVERIFY(device.run(device.git.init(deviceProfile("Ada", _remote))).ok());
            // Something to push, and a branch visited before this one for "@{-1}" to name.
            QVERIFY(device.run(device.git.commitAll("ombrel: snapshot")).ok());
            QCOMPARE(runGit(device.root, {"checkout", "-q", "-b", "tidigare"}).exitCode, 0);
            QCOMPARE(runGit(device.root, {"checkout", "-q", "main"}).exitCode, 0);
        }
        Profile profile = deviceProfile("Ada", remote);
        profile.gitBranch = branch;
        const QMap<QString, QByteArray> filesBefore = filesBelow(device.root);
        GitCommandLog log;

        const GitResult result = device.run(operation == "init"       ? device.git.init(profile)
                                                : operation == "pull" ? device.git.pull(profile)
                                                                      : device.git.push(profile));

        QVERIFY(!result.ok());
        QCOMPARE(result.message(), message);
        QCOMPARE(filesBelow(device.root), filesBefore);
        for (const QString& command : log.commands())
            QVERIFY2(command.startsWith("check-ref-format --branch "), qPrintable(command));
    }

    void unusualButValidValuesWork()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        Profile profile = deviceProfile("-n Ada", _remote);
        profile.gitBranch = QStringLiteral("team/anteckningar");

        const GitResult result = device.run(device.git.init(profile));

        QCOMPARE(result.message(), QStringLiteral("Repo initierat på \"team/anteckningar\"."));
        QCOMPARE(runGit(device.root, {"config", "user.name"}).stdOut, QStringLiteral("-n Ada"));
        QVERIFY(device.run(device.git.commitAll("ombrel: snapshot")).ok());
        const GitResult pushed = device.run(device.git.push(profile));
        QVERIFY2(pushed.ok(), qPrintable(pushed.message()));
        QCOMPARE(runGit(_remote, {"rev-parse", "team/anteckningar"}).stdOut, head(device.root));
    }

private:
    std::unique_ptr<GitIsolation> _environment;
    std::unique_ptr<QTemporaryDir> _tmp;
    QString _remote;
};

QTEST_GUILESS_MAIN(GitSyncTest)
#include "tst_git_sync.moc"
