#include "git_fixture.h"

#include "services/git_sync.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"

#include <QCoroTask>
#include <QStandardPaths>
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
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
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
        note->body = body;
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
    void initTestCase() { _environment = std::make_unique<IsolatedGitEnvironment>(); }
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
        QCOMPARE(log.commands(), QStringList({"init", "checkout -B main"}));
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

    void conflictingPullLeavesEverythingAsBefore()
    {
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
        QVERIFY(b.run(b.git.commitAll("ombrel: snapshot 2")).ok());
        writeFile(b.root + "/notes/annan.md", "ändrad men inte committad\n");
        writeFile(b.root + "/notes/ny.md", "ny fil\n");
        const QMap<QString, QByteArray> filesBefore = filesBelow(b.root);
        const QString headBefore = head(b.root);
        const QString statusBefore = runGit(b.root, {"status", "--porcelain"}).stdOut;

        const GitResult pulled = b.run(b.git.pull(deviceProfile("Ada", _remote)));

        QVERIFY(!pulled.ok());
        QVERIFY(pulled.message().contains("delad.md"));
        QCOMPARE(filesBelow(b.root), filesBefore);
        QCOMPARE(head(b.root), headBefore);
        QCOMPARE(runGit(b.root, {"status", "--porcelain"}).stdOut, statusBefore);
        QVERIFY(!QFileInfo::exists(b.root + "/.git/rebase-merge"));
        QVERIFY(!QFileInfo::exists(b.root + "/.git/rebase-apply"));
    }

    void failedPushGivesTheTextOfStandardError()
    {
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        QVERIFY(device.run(device.git.init(deviceProfile("Ada"))).ok());
        QVERIFY(device.run(device.git.commitAll("ombrel: snapshot")).ok());

        const GitResult pushed = device.run(device.git.push(deviceProfile("Ada")));

        const _RunResult raw = QCoro::waitFor(device.git._run({"push", "-u", "--", "origin", "main"}));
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
        QCOMPARE((_RunResult{1, out, err}.combinedOutput()), combined);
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
        QProcess probe;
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
    }
    void optionLikeValuesAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, branch);
        QFETCH(QString, remote);
        QFETCH(QString, message);
        Device device(_tmp->filePath("data"), deviceProfile("Ada"));
        if (operation != "init")
            QVERIFY(device.run(device.git.init(deviceProfile("Ada", _remote))).ok());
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
    std::unique_ptr<IsolatedGitEnvironment> _environment;
    std::unique_ptr<QTemporaryDir> _tmp;
    QString _remote;
};

QTEST_GUILESS_MAIN(GitSyncTest)
#include "tst_git_sync.moc"
