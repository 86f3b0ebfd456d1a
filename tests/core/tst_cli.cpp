// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"
#include "models/note.h"
#include "util/files.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class CliTest : public QObject {
    Q_OBJECT
private:
    // Recreated before every test by init(), so each test starts from an empty data folder.
    std::unique_ptr<QTemporaryDir> _tmp;
    QTemporaryDir& dir() { return *_tmp; }

    // Each call builds a new runner on the per-test data folder. Separate runs share state only
    // through the files in that folder.
    CliRunner runner() { return CliRunner({.dataDir = dir().path()}); }
    CliRun cli(const QStringList& args, const QByteArray& input = {}) { return runner().run(args, input); }

    // Runs "new" with the given options, aborts the whole test run on a nonzero exit, and returns
    // the printed id with its newline trimmed.
    QString create(const QStringList& args, const QByteArray& input = {})
    {
        const CliRun run = cli(QStringList{QStringLiteral("new")} + args, input);
        if (run.exitCode != 0)
            qFatal("new failed: %s", qPrintable(run.err));
        return run.out.trimmed();
    }

private slots:
    // Replacing the pointer removes the previous test's folder before the new one is made.
    void init() { _tmp = std::make_unique<QTemporaryDir>(); }

    void writesNotesTheRepositoryReads()
    {
        // "-" makes the body come from standard input. Two tags that differ only in case are both
        // kept, and the "#mat" in the body adds a third tag.
        const QString id = create({"--title", "Inköp: mat", "--tag", "hem", "--tag", "Hem", "--body", "-"}, "Mjölk och #mat\n");
        const QStringList files = QDir(dir().filePath(QStringLiteral("notes"))).entryList(QDir::Files);
        // The colon is dropped from the title in the file name, which is the title, an em dash and
        // the id, giving "Inköp mat — <id>.md".
        QCOMPARE(files, QStringList{QStringLiteral("Inköp mat — %1.md").arg(id)});

        const CliRun shown = cli({"show", "--json", id});
        QCOMPARE(shown.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        // The output is also checked as text. id is the first key, the hashtag is taken out of the
        // stored body ("Mjölk och #mat\n" becomes "Mjölk och\n"), and preview, the body's first
        // line, is the last key.
        QVERIFY(shown.out.startsWith(u"{\"id\":"));
        QVERIFY(shown.out.contains(u"\"body\":\"Mjölk och\\n\",\"preview\":\"Mjölk och\"}"));
        QCOMPARE(doc.value("title").toString(), QStringLiteral("Inköp: mat"));
        // Tag order is the two given tags in the order given, then the tag found in the body.
        QCOMPARE(doc.value("tags").toVariant().toStringList(), (QStringList{"hem", "Hem", "mat"}));
        QVERIFY(doc.value("trashedAt").isNull());
    }

    void listsFiltersSearchesAndCountsTags()
    {
        const QString a = create({"--title", "Alfa", "--tag", "x"});
        const QString b = create({"--title", "Beta", "--tag", "x", "--tag", "y"});
        QCOMPARE(cli({"favorite", a}).exitCode, 0);
        // A listing is one "id<TAB>title" line per note: here Alfa, then Beta.
        QCOMPARE(cli({"list"}).out, QStringLiteral("%1\tAlfa\n%2\tBeta\n").arg(a, b));
        QCOMPARE(cli({"list", "--favorites"}).out, QStringLiteral("%1\tAlfa\n").arg(a));
        QCOMPARE(cli({"list", "--tag", "y"}).out, QStringLiteral("%1\tBeta\n").arg(b));
        QCOMPARE(cli({"search", "bet"}).out, QStringLiteral("%1\tBeta\n").arg(b));
        // Each tag is printed with the number of notes that carry it: x is in both notes, y in
        // one.
        QCOMPARE(cli({"tags"}).out, QStringLiteral("x\t2\ny\t1\n"));

        QCOMPARE(cli({"trash", b}).exitCode, 0);
        // A trashed note leaves the normal listing and shows only under --trash.
        QCOMPARE(cli({"list", "--trash"}).out, QStringLiteral("%1\tBeta\n").arg(b));
        QCOMPARE(cli({"restore", b}).exitCode, 0);
        // Beta is restored and then trashed again, so empty-trash has exactly one note to remove
        // and prints that count, "1".
        QCOMPARE(cli({"trash", b}).exitCode, 0);
        QCOMPARE(cli({"empty-trash"}).out, QStringLiteral("1\n"));
        QCOMPARE(cli({"delete", a}).exitCode, 0);
        // After the trash is emptied and Alfa is deleted, nothing is listed.
        QCOMPARE(cli({"list"}).out, QString());
    }

    void listingsNameTheFilesTheyCannotRead_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{"list"};
        QTest::newRow("search") << QStringList{"search", "a"};
        QTest::newRow("tags") << QStringList{"tags"};
    }

    void listingsNameTheFilesTheyCannotRead()
    {
        QFETCH(QStringList, args);
        // One readable note is created first, so the command has something to print besides the
        // error.
        create({"--title", "Alfa", "--tag", "a"});
        const QString broken = QDir(dir().path()).filePath(QStringLiteral("notes/Resa.md"));
        // Writes a note file whose front matter gives tags as a single word instead of a list.
        files::writeAtomically(broken, "---\ntags: resa\n---\nalfa\n");
        const CliRun run = cli(args);
        // The unreadable file does not fail the command: the good note is still printed, and
        // stderr names the file's path followed by a reason that mentions tags.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.isEmpty());
        QVERIFY2(run.err.startsWith(QStringLiteral("Kunde inte läsa %1: ").arg(broken)), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"tags"), qPrintable(run.err));
        // Listing must leave the unreadable file exactly as it was written.
        QCOMPARE(files::read(broken), QByteArray("---\ntags: resa\n---\nalfa\n"));
    }

    void showsAFileByPath()
    {
        const QString path = dir().filePath(QStringLiteral("loose.md"));
        files::writeAtomically(path, "---\ntitle: Lös\n---\nText");
        // Given a path instead of an id, show reads that file. With no id in its front matter, the
        // id shown is the file name without ".md".
        const CliRun run = cli({"show", path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(u"id: loose\ntitle: Lös\n"));

        files::writeAtomically(path, "---\ntags: nej\n---\n");
        const CliRun broken = cli({"show", path});
        // A file that cannot be read makes show fail with exit 1 and an error message, and nothing
        // on stdout.
        QCOMPARE(broken.exitCode, 1);
        QVERIFY(!broken.err.isEmpty());
        QVERIFY(broken.out.isEmpty());
    }

    void notesOverTheSizeLimitAreRefused()
    {
        QProcess endless;
        // /dev/zero never ends, so reading the body has to stop at the size limit rather than at
        // end of input. The 30-second wait bounds the test if it does not stop.
        endless.setStandardInputFile(QStringLiteral("/dev/zero"));
        runner().start(endless, {"new", "--body", "-"});
        QVERIFY(endless.waitForFinished(30000));
        QCOMPARE(endless.exitCode(), 1);
        QVERIFY(QString::fromUtf8(endless.readAllStandardError()).contains("10 MB"));

        // The body fits the limit, the note with its front matter does not.
        const CliRun nearly = cli({"new", "--body", "-"}, QByteArray(Note::maxFileBytes - 8, 'a'));
        QCOMPARE(nearly.exitCode, 1);
        QVERIFY2(nearly.err.contains("10 MB"), qPrintable(nearly.err));
        // The refused note must not have been written to the folder.
        QCOMPARE(cli({"list"}).out, QString());

        const QString path = dir().filePath(QStringLiteral("large.md"));
        // The body alone is already the maximum file size, so with front matter added the file is
        // over the limit and show refuses it too.
        files::writeAtomically(path, "---\ntitle: Stor\n---\n" + QByteArray(Note::maxFileBytes, 'a'));
        const CliRun shown = cli({"show", path});
        QCOMPARE(shown.exitCode, 1);
        QVERIFY2(shown.err.contains("10 MB"), qPrintable(shown.err));
    }

    void attachesAnImage()
    {
        const QString id = create({});
        const QString image = dir().filePath(QStringLiteral("Photo.JPG"));
        files::writeAtomically(image, "jpeg bytes");
        const CliRun run = cli({"attach", id, image});
        QCOMPARE(run.exitCode, 0);
        // The image is copied into attachments under a new name with its extension in lower case
        // (".JPG" becomes ".jpg"). The printed reference is the relative "../attachments/..."
        // path.
        QVERIFY(run.out.startsWith(u"../attachments/") && run.out.trimmed().endsWith(u".jpg"));
    }

    void exportsOneHtmlFile()
    {
        // One body holds a heading, raw HTML and a remote image, so a single export checks
        // rendering, escaping and image handling.
        const QString id = create({"--title", "Rapport", "--body", "# Rubrik\n\n<script>x</script> ![](https://a.se/p.png)"});
        const QString image = dir().filePath(QStringLiteral("bild.png"));
        files::writeAtomically(image, "png bytes");
        QCOMPARE(cli({"attach", id, image}).exitCode, 0);

        const CliRun printed = cli({"export", id});
        QCOMPARE(printed.exitCode, 0);
        QVERIFY(printed.out.contains(u"<title>Rapport</title>"));
        QVERIFY(printed.out.contains(u"<h1>Rubrik</h1>"));
        QVERIFY(printed.out.contains(u"&lt;script&gt;"));
        // The attached image is inlined as a base64 data URL. The remote image URL is left out
        // unless --remote-images is given, as the last check shows.
        QVERIFY(printed.out.contains(QStringLiteral("data:image/png;base64,")
                                     + QString::fromLatin1(QByteArray("png bytes").toBase64())));
        QVERIFY(!printed.out.contains(u"https://a.se/p.png"));

        const QString out = dir().filePath(QStringLiteral("rapport.html"));
        // With --out nothing goes to stdout, and the file holds exactly what the plain export
        // printed.
        QCOMPARE(cli({"export", id, "--out", out}).out, QString());
        QCOMPARE(QString::fromUtf8(files::read(out)), printed.out);
        QVERIFY(cli({"export", "--remote-images", id}).out.contains(u"<img src=\"https://a.se/p.png\""));
    }

    void parallelNewProcessesKeepEveryNote()
    {
        // All 24 "new" processes are started before any is awaited, so they run at the same time
        // against one data folder.
        constexpr int count = 24;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < count; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            runner().start(*processes.back(), {QStringLiteral("new")});
        }
        QSet<QString> ids;
        for (const std::unique_ptr<QProcess>& process : processes) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
            ids.insert(QString::fromUtf8(process->readAllStandardOutput()).trimmed());
        }
        // Every process printed a different id, and the list shows each of them exactly once, so
        // no note was lost or overwritten.
        QCOMPARE(ids.size(), count);
        const QStringList listed = cli({"list"}).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), count);
        for (const QString& line : listed)
            QVERIFY(ids.contains(line.section(u'\t', 0, 0)));
    }

    void linkedFoldersAreNeverFollowed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("args");
        // Each of four commands runs once with notes linked away and once with attachments linked
        // away, eight rows in all.
        for (const QString& folder : {QStringLiteral("notes"), QStringLiteral("attachments")}) {
            const QByteArray name = folder.toUtf8();
            QTest::newRow(name + " list") << folder << QStringList{"list", "--trash"};
            QTest::newRow(name + " empty-trash") << folder << QStringList{"empty-trash"};
            QTest::newRow(name + " new") << folder << QStringList{"new"};
            QTest::newRow(name + " attach") << folder << QStringList{"attach", "foreign", "IMAGE"};
        }
    }
    void linkedFoldersAreNeverFollowed()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, args);
        QTemporaryDir outside;
        // The outside folder holds a trashed note. A command that followed the link would list it,
        // delete it with empty-trash, or write new files beside it.
        files::writeAtomically(outside.filePath(QStringLiteral("foreign.md")), "---\nid: foreign\ntrashed: true\n---\nNot ours");
        if (folder == u"attachments")
            files::writeAtomically(dir().filePath(QStringLiteral("notes/foreign.md")), "---\nid: foreign\n---\nOurs");
        const QString link = dir().filePath(folder);
        // The notes or attachments entry of the data folder is made a symbolic link to the outside
        // folder.
        QVERIFY(QFile::link(outside.path(), link));
        const QString image = dir().filePath(QStringLiteral("image.png"));
        files::writeAtomically(image, "png bytes");
        // The IMAGE placeholder in the attach row is replaced by the real image path.
        args.replaceInStrings(QStringLiteral("IMAGE"), image);

        const CliRun run = cli(args);
        // Every command must refuse with exit 1, name the link in its message, print nothing to
        // stdout, and leave the outside folder with only its one unchanged file.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(link), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("foreign.md")});
        QCOMPARE(files::read(outside.filePath(QStringLiteral("foreign.md"))), "---\nid: foreign\ntrashed: true\n---\nNot ours");
    }

    void attachReadsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("pipe") << "fifo.png";
        QTest::newRow("folder") << "folder.png";
    }
    void attachReadsOnlyRegularFiles()
    {
        QFETCH(QString, source);
        const QString id = create({});
        // Both the pipe and the folder are made in every row. The row's source picks which of
        // them, or /dev/zero, is passed to attach.
        QVERIFY(::mkfifo(QFile::encodeName(dir().filePath(QStringLiteral("fifo.png"))).constData(), 0644) == 0);
        QVERIFY(QDir(dir().path()).mkdir(QStringLiteral("folder.png")));
        const CliRun run = cli({"attach", id, QDir(dir().path()).absoluteFilePath(source)});
        QCOMPARE(run.exitCode, 1);
        // Each source is refused as not a regular file, and nothing is copied into attachments.
        QVERIFY2(run.err.contains(u"ingen vanlig fil"), qPrintable(run.err));
        QVERIFY(QDir(dir().filePath(QStringLiteral("attachments"))).isEmpty());
    }

    void aPipeAsProfileDoesNotStopGitInit()
    {
        // profile.json is a named pipe that nothing writes to. git init must still finish with
        // exit 0.
        QVERIFY(::mkfifo(QFile::encodeName(dir().filePath(QStringLiteral("profile.json"))).constData(), 0644) == 0);
        const CliRun run = cli({"git", "init"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    // --help names every command with what it does, on stdout; a bare command line is a usage error,
    // on stderr.
    void helpAndVersion()
    {
        const CliRun help = cli({"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const char* line : {"list [--trash]", "search TEXT", "git remote [URL]", "login EPOST", "sync [--watch]"})
            QVERIFY2(help.out.contains(QLatin1String(line)), line);
        // A command line in the help begins with two spaces and then a non-space. Each such line
        // must contain a second run of two spaces, the gap before its description.
        static const QRegularExpression commandLine(QStringLiteral("^  \\S"));
        for (const QString& line : help.out.split(u'\n')) {
            if (commandLine.match(line).hasMatch())
                QVERIFY2(line.trimmed().contains(QStringLiteral("  ")), qPrintable(line + " has no description"));
        }
        QVERIFY(help.err.isEmpty());

        const CliRun bare = cli({});
        // Exit code 2 marks a usage error, as in the errors table below, and the usage text goes
        // to stderr only.
        QCOMPARE(bare.exitCode, 2);
        QVERIFY(bare.out.isEmpty());
        QVERIFY(bare.err.contains(u"Användning"));

        const CliRun version = cli({"--version"});
        QCOMPARE(version.exitCode, 0);
        // The whole output must be "ombrel-cli", a three-part version number and one newline.
        QVERIFY2(QRegularExpression(QStringLiteral("^ombrel-cli \\d+\\.\\d+\\.\\d+\n$")).match(version.out).hasMatch(),
                 qPrintable(version.out));
    }

    // The remote the settings screen sets, read and set from the terminal.
    void gitRemoteIsTheProfilesRemote()
    {
        // With no remote set, asking for the remote fails with exit 1.
        QCOMPARE(cli({"git", "remote"}).exitCode, 1);
        QCOMPARE(cli({"git", "remote", "git@example.com:me/notes.git"}).exitCode, 0);
        const CliRun shown = cli({"git", "remote"});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, "git@example.com:me/notes.git\n");
        // The remote is stored as gitRemoteUrl in profile.json in the data folder.
        QFile profile(dir().filePath(QStringLiteral("profile.json")));
        QVERIFY(profile.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(profile.readAll()).object().value("gitRemoteUrl").toString(),
                 "git@example.com:me/notes.git");
        // A value beginning with dashes is refused as a usage error (exit 2), and the stored
        // remote stays as it was.
        QCOMPARE(cli({"git", "remote", "--upload-pack=evil"}).exitCode, 2);
        QCOMPARE(cli({"git", "remote"}).out, "git@example.com:me/notes.git\n");
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Unknown commands, unknown options and missing arguments give 2. Well-formed commands
        // that name an id or a file that does not exist give 1.
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("unknown option") << QStringList{"list", "--bogus"} << 2;
        QTest::newRow("missing id") << QStringList{"trash"} << 2;
        QTest::newRow("unknown id") << QStringList{"trash", "nope"} << 1;
        QTest::newRow("export without an id") << QStringList{"export"} << 2;
        QTest::newRow("export of an unknown id") << QStringList{"export", "nope"} << 1;
        QTest::newRow("missing image") << QStringList{"attach", "nope", "/nonexistent.png"} << 1;
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        // Every failing row must explain itself on stderr.
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
