// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"
#include "git_fixture.h"

#include "models/profile.h"
#include "services/profile_store.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class GitCliTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { _environment = std::make_unique<GitIsolation>(); }
    void init()
    {
        _tmp = std::make_unique<QTemporaryDir>();
        _data = _tmp->filePath("data");
        _remote = _tmp->filePath("remote.git");
        makeBareRemote(_remote);
    }

    void syncsWithTheStoredProfile()
    {
        Profile profile;
        profile.gitRemoteUrl = _remote;
        profile.gitBranch = QStringLiteral("anteckningar");
        profile.gitAuthorName = QStringLiteral("Ada");
        profile.gitAuthorEmail = QStringLiteral("ada@example.org");
        ProfileStore(Profile::empty(), _data).save(profile);
        writeFile(_data + "/notes/första.md", "hej\n");

        const CliRun initialised = cli({"git", "init"});
        QCOMPARE(initialised.exitCode, 0);
        QCOMPARE(initialised.out.trimmed(), QStringLiteral("Repo initierat på \"anteckningar\"."));
        QCOMPARE(cli({"git", "commit"}).exitCode, 0);
        QCOMPARE(cli({"git", "commit"}).out.trimmed(), QStringLiteral("Inget att committa — allt är redan synkat."));
        QCOMPARE(cli({"git", "push"}).exitCode, 0);
        QCOMPARE(cli({"git", "pull"}).exitCode, 0);

        const QString subject = runGit(_remote, {"log", "-1", "--format=%s", "anteckningar"}).stdOut;
        const QRegularExpression snapshot(R"(^ombrel: snapshot \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z$)");
        QVERIFY2(snapshot.match(subject).hasMatch(), qPrintable(subject));
    }

    void failureExitsWithOneAndGitsText()
    {
        QDir().mkpath(_data);
        QCOMPARE(cli({"git", "init"}).exitCode, 0);

        const CliRun pulled = cli({"git", "pull"});

        QCOMPARE(pulled.exitCode, 1);
        QVERIFY(pulled.err.contains("origin"));
    }

    void unknownOperationIsAUsageError()
    {
        const CliRun run = cli({"git", "fetch"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("fetch"));
    }

private:
    CliRun cli(const QStringList& args) const { return CliRunner({.dataDir = _data}).run(args); }

    std::unique_ptr<GitIsolation> _environment;
    std::unique_ptr<QTemporaryDir> _tmp;
    QString _data;
    QString _remote;
};

QTEST_GUILESS_MAIN(GitCliTest)
#include "tst_git_cli.moc"
