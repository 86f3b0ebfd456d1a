// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/folder_search.h"
#include "services/note_filter.h"
#include "services/notes_loader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// What the CLI prints of a note and what the filter reads, the body left out.
QStringList described(const NoteList& notes)
{
    // One line per note with its id, title, tags, attachments, flags, trashedAt and file name
    // joined by "|", so two lists are compared in full except for the body.
    QStringList lines;
    for (const NotePtr& n : notes) {
        lines.append(QStringList{n->id, n->title, n->tags.join(u','), n->attachments.join(u','), QString::number(n->favorite),
                                 QString::number(n->trashed), n->trashedAt ? n->trashedAt->toString() : QString(),
                                 QFileInfo(n->filePath).fileName()}
                         .join(u'|'));
    }
    return lines;
}

// The files passed over and their reasons, in the order of the listing.
QStringList described(const QList<UnreadableFile>& files)
{
    QStringList lines;
    for (const UnreadableFile& file : files)
        lines.append(QFileInfo(file.path).fileName() + u'|' + file.reason);
    return lines;
}

QByteArray front(const QByteArray& id, const QByteArray& modified, const QByteArray& rest = {})
{
    // Builds front matter with an id and a modified time, then any further keys, then the closing
    // line and one blank line before the body.
    return "---\nid: " + id + "\nmodified: " + modified + "\n" + rest + "---\n\n";
}

// Notes where the bytes of the file and the note read from it differ in every way that could hide
// a match from a search of the bytes, or show one that is not there.
const QList<std::pair<QString, QByteArray>> noteFiles{
    {"plain.md", front("plain", "2024-01-01T10:00:00Z", "title: Möte om kod\ntags: [arbete]\n") + "Vi skrev KOD i går.\n"},
    {"block.md",
     front("block", "2024-01-02T10:00:00Z", "title: 'Budget, plan'\ntags:\n  - Ekonomi\n  - plan\n")
         + "ÅRETS BUDGET och Σίσυφος.\n"},
    {"tag-joins.md", front("tag-joins", "2024-01-03T10:00:00Z", "title: Taggar\n") + "foo #tagg bar\n#bara #taggar\nslut"},
    {"image-joins.md", front("image-joins", "2024-01-04T10:00:00Z", "title: Bild\n") + "före![x](../attachments/a.png)efter"},
    {"blank-run.md", front("blank-run", "2024-01-05T10:00:00Z", "title: Rader\n") + "första\n\n\n\nandra"},
    {"fence-joins.md", front("fence-joins", "2024-01-06T10:00:00Z", "title: Kod\n") + "#ab```\n```cd text"},
    {"escaped.md", front("escaped", "2024-01-07T10:00:00Z", "title: \"Citat \\\"här\\\" \\u00e5\"\n") + "Brödtext."},
    {"no-title.md", front("no-title", "2024-01-08T10:00:00Z") + "\n\n# Rubrik FRÅN kroppen\nmer text"},
    {"no-front.md", "Bara markdown med İstanbul och Kelvin \xE2\x84\xAA.\n"},
    {"bom.md", "\xEF\xBB\xBF" + front("bom", "2024-01-09T10:00:00Z", "title: Med BOM\n") + "bom-kropp"},
    {"crlf.md", "---\r\nid: crlf\r\nmodified: 2024-01-10T10:00:00Z\r\ntitle: Windows\r\n---\r\n\r\nrad ett\r\nrad två"},
    {"trashed.md", front("trashed", "2024-01-11T10:00:00Z", "title: Kod i papperskorgen\ntrashed: true\n") + "kod"},
    {"favorite.md", front("favorite", "2024-01-12T10:00:00Z", "title: Favorit\nfavorite: true\ntags: [kod]\n") + "x"},
    // Two files with one id: the newer one, which does not match, hides the older, which does.
    {"dup-old.md", front("dup", "2024-01-13T10:00:00Z", "title: Gammal kod\n") + "kod"},
    {"dup-new.md", front("dup", "2024-01-14T10:00:00Z", "title: Ny\n") + "inget"},
    // Files that are no notes: never listed, and they hide no note with their id.
    {"bad-utf8.md", front("plain", "2025-01-01T10:00:00Z", "title: Trasig\n") + "kod \xC3\x28"},
    {"bad-yaml.md", front("block", "2025-01-01T10:00:00Z", "title: [oavslutad\n") + "kod"},
    {"tags-not-list.md", front("tag-joins", "2025-01-01T10:00:00Z", "title: X\ntags: kod\n") + "kod"},
    {"not-a-note.txt", "kod"},
    {"too-large.md", front("too-large", "2025-01-01T10:00:00Z", "title: Stor\n") + QByteArray(Note::maxFileBytes, 'k')},
};

// Notes where the bytes as they stand and their lower case differ: capitals, the characters
// beyond ASCII that lower-case into ASCII, Swedish letters, and markup around them.
const QList<std::pair<QString, QByteArray>> foldingFiles{
    {"capitals.md", front("capitals", "2024-02-01T10:00:00Z", "title: Versaler\n") + "ALLT I VERSALER: KOD OCH TEXT\n"},
    {"kelvin.md", front("kelvin", "2024-02-02T10:00:00Z", "title: Temperatur\n") + "Det var 300 \xE2\x84\xAA och mer.\n"},
    {"dotted-i.md", front("dotted-i", "2024-02-03T10:00:00Z", "title: Resa\n") + "Till \xC4\xB0stanbul i maj.\n"},
    {"swedish.md", front("swedish", "2024-02-04T10:00:00Z", "title: Sjö\n") + "ÅÄÖ PÅ SJÖN, Σ slut.\n"},
    {"title-only.md", front("title-only", "2024-02-05T10:00:00Z", "title: Kodgranskning\n") + "Inget här.\n"},
    {"tag-only.md", front("tag-only", "2024-02-06T10:00:00Z", "title: Lista\ntags:\n  - Kodning\n") + "Ingenting.\n"},
    {"hash-capital.md", front("hash-capital", "2024-02-07T10:00:00Z", "title: Tagg\n") + "text #Kodord mer\n"},
    {"hash-kelvin.md", front("hash-kelvin", "2024-02-08T10:00:00Z", "title: Tecken\n") + "före #\xE2\x84\xAAod efter\n"},
    {"image-hides.md", front("image-hides", "2024-02-09T10:00:00Z", "title: Bild\n") + "se ![KOD](../attachments/kod.png) här\n"},
    {"late-bad-utf8.md", front("late-bad-utf8", "2024-02-10T10:00:00Z", "title: Sent fel\n") + QByteArray(100, 'k') + "\xE2\x82"},
};

void writeFiles(const QString& folder, const QList<std::pair<QString, QByteArray>>& files)
{
    // The bytes are written as given, with no encoding step, so the damaged and unusual content
    // reaches disk unchanged. A failed open records a failure for the current test.
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

} // namespace

// The CLI's list, search and tags read the note files without keeping bodies; their results must
// be those of the filter over the notes as the application loads them.
class FolderSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both folders are written once for the whole class, and every test only reads them.
        QVERIFY(_dir.isValid());
        QVERIFY(_foldingDir.isValid());
        writeFiles(_dir.path(), noteFiles);
        writeFiles(_foldingDir.path(), foldingFiles);
        // Entries named like notes that are no files: never listed, never read.
        const QDir folding(_foldingDir.path());
        // The link points at capitals.md, so if it were followed, that note would show up twice in
        // the expected id lists.
        QVERIFY(folding.mkdir(QStringLiteral("folder.md")));
        QVERIFY(::mkfifo(QFile::encodeName(folding.filePath(QStringLiteral("pipe.md"))).constData(), 0644) == 0);
        QVERIFY(QFile::link(folding.filePath(QStringLiteral("capitals.md")), folding.filePath(QStringLiteral("link.md"))));
    }

    // Each test of the first folder reads it twice, and each read reports the file passed over for
    // its id.
    void init()
    {
        // foldedMatchesAsLoaded reads only the second folder, which has no repeated id, so it
        // expects no such warning.
        if (QTest::currentTestFunction() == QByteArrayView("foldedMatchesAsLoaded"))
            return;
        // Two expectations match the two reads. An expected warning that never comes fails the
        // test, so both NotesLoader and FolderSearch must report dup-old.md.
        const QRegularExpression passedOver(QStringLiteral("Note file skipped: .*dup-old\\.md"));
        QTest::ignoreMessage(QtWarningMsg, passedOver);
        QTest::ignoreMessage(QtWarningMsg, passedOver);
    }

    void searchGivesTheFiltersResult_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("trash");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("expected");
        // Three live notes hold kod in some case: plain.md in its title and body, fence-joins.md
        // in its title "Kod", and favorite.md in its tag. The trashed note and the hidden older
        // dup do not count.
        QTest::newRow("in bodies and titles, any case") << "KOD" << false << false << "" << 3;
        QTest::newRow("Swedish letters folded") << "årets budget" << false << false << "" << 1;
        QTest::newRow("Greek final sigma folded") << "σίσυφος" << false << false << "" << 1;
        QTest::newRow("dotted capital I") << QStringLiteral("i\u0307stanbul") << false << false << "" << 1;
        QTest::newRow("Kelvin sign") << "kelvin k." << false << false << "" << 1;
        // Tags are left out of the searched text, so "foo #tagg bar" reads as "foo bar" and the
        // query matches across the gap.
        QTest::newRow("across a removed tag") << "foo bar" << false << false << "" << 1;
        QTest::newRow("across a removed tag line") << "bar\nslut" << false << false << "" << 1;
        QTest::newRow("in a tag only") << "tagg" << false << false << "" << 1;
        QTest::newRow("across a removed image") << "föreefter" << false << false << "" << 1;
        // Image markup is dropped from the searched text: its path does not match, while the words
        // on either side join as "föreefter".
        QTest::newRow("in a removed image only") << "attachments" << false << false << "" << 0;
        QTest::newRow("across a shrunk blank run") << "första\n\nandra" << false << false << "" << 1;
        // "#ab```" must not turn into a tag that joins "ab" to "cd" across the fence, so there is
        // no match.
        QTest::newRow("no tag joined across fenced code") << "abcd" << false << false << "" << 0;
        QTest::newRow("an escaped title") << "\"här\" å" << false << false << "" << 1;
        QTest::newRow("a title taken from the body") << "rubrik från" << false << false << "" << 1;
        QTest::newRow("block list tag") << "ekonomi" << false << false << "" << 1;
        QTest::newRow("after a byte-order mark") << "bom-kropp" << false << false << "" << 1;
        QTest::newRow("CR LF lines") << "ett\r\nrad" << false << false << "" << 1;
        // In the trash only trashed.md is shown, and it holds "kod".
        QTest::newRow("the trash") << "kod" << true << false << "" << 1;
        QTest::newRow("favourites") << "kod" << false << true << "" << 1;
        QTest::newRow("a tag's view") << "budget" << false << false << "plan" << 1;
        // Of the twenty files, the five that are no notes, the hidden older dup and the trashed
        // note drop out, leaving 13.
        QTest::newRow("no query: the view") << "" << false << false << "" << 13;
        QTest::newRow("nothing") << "finns inte" << false << false << "" << 0;
    }
    void searchGivesTheFiltersResult()
    {
        QFETCH(QString, query);
        QFETCH(bool, trash);
        QFETCH(bool, favorites);
        QFETCH(QString, tag);
        QFETCH(int, expected);
        NoteFilter filter;
        filter.query = query;
        filter.showTrash = trash;
        filter.favoritesOnly = favorites;
        if (!tag.isEmpty())
            filter.activeTag = tag;
        // The expected result is the filter applied to the fully loaded notes. FolderSearch must
        // give the same notes in the same order and report the same unreadable files.
        const LoadedNotes all = NotesLoader::load(_dir.path());
        const NoteList loaded = filter.apply(all.notes);
        QCOMPARE(loaded.size(), expected);
        const LoadedNotes found = FolderSearch::search(_dir.path(), filter);
        QCOMPARE(described(found.notes), described(loaded));
        QCOMPARE(described(found.unreadable), described(all.unreadable));
    }

    void everyNoteIsListedAsLoadedWithoutItsBody()
    {
        const LoadedNotes read = FolderSearch::notesWithoutBodies(_dir.path());
        const LoadedNotes loaded = NotesLoader::load(_dir.path());
        QCOMPARE(described(read.notes), described(loaded.notes));
        QCOMPARE(described(read.unreadable), described(loaded.unreadable));
        // Every field but the body matches the full load, and every body is empty.
        QVERIFY(std::all_of(read.notes.cbegin(), read.notes.cend(), [](const NotePtr& n) { return n->body().isEmpty(); }));
    }

    // Every way a note can match once folded, or seem to match in its bytes, gives the filter's
    // result over the loaded notes.
    void foldedMatchesAsLoaded_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in a title, tags, capitals; not in an image link")
            << "kod" << QStringList{"title-only", "hash-capital", "tag-only", "hash-kelvin", "capitals"};
        QTest::newRow("the Kelvin sign for a k") << "300 k och" << QStringList{"kelvin"};
        QTest::newRow("a k beside a Kelvin sign") << "och mer" << QStringList{"kelvin"};
        QTest::newRow("the dotted capital I, folded") << QStringLiteral("i\u0307stanbul") << QStringList{"dotted-i"};
        QTest::newRow("the dotted capital I is no plain i") << "istanbul" << QStringList{};
        QTest::newRow("Swedish capitals") << "åäö på sjön" << QStringList{"swedish"};
        QTest::newRow("a final sigma's capital") << "σ slut" << QStringList{"swedish"};
        QTest::newRow("a Kelvin sign after a hash") << "före" << QStringList{"hash-kelvin"};
        // Text that appears only inside image markup never matches, even though the file's bytes
        // contain it.
        QTest::newRow("only inside an image link") << "kod.png" << QStringList{};
        QTest::newRow("nothing") << "kodord mer text" << QStringList{};
    }
    void foldedMatchesAsLoaded()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        NoteFilter filter;
        filter.query = query;
        const LoadedNotes all = NotesLoader::load(_foldingDir.path());
        const NoteList loaded = filter.apply(all.notes);
        QStringList ids;
        for (const NotePtr& note : loaded)
            ids.append(note->id);
        // The ids are compared in order, so FolderSearch must also keep the filter's ordering.
        QCOMPARE(ids, expected);
        const LoadedNotes found = FolderSearch::search(_foldingDir.path(), filter);
        QCOMPARE(described(found.notes), described(loaded));
        QCOMPARE(described(found.unreadable), described(all.unreadable));
        // Exactly one unreadable file is expected in this folder, and both readers must report it.
        QCOMPARE(found.unreadable.size(), 1);
    }

private:
    // The first folder serves search and listing parity, the second the case-folding cases. Both
    // live as long as the test object.
    QTemporaryDir _dir;
    QTemporaryDir _foldingDir;
};

QTEST_GUILESS_MAIN(FolderSearchTest)
#include "tst_folder_search.moc"
