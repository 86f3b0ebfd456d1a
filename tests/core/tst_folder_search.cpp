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

namespace {

// What the CLI prints of a note and what the filter reads, the body left out.
QStringList described(const NoteList& notes)
{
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

} // namespace

// The CLI's list, search and tags read the note files without keeping bodies; their results must
// be those of the filter over the notes as the application loads them.
class FolderSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        for (const auto& [name, bytes] : noteFiles) {
            QFile file(QDir(_dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    // Each test reads the folder twice, and each read reports the file passed over for its id.
    void init()
    {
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
        QTest::newRow("in bodies and titles, any case") << "KOD" << false << false << "" << 3;
        QTest::newRow("Swedish letters folded") << "årets budget" << false << false << "" << 1;
        QTest::newRow("Greek final sigma folded") << "σίσυφος" << false << false << "" << 1;
        QTest::newRow("dotted capital I") << QStringLiteral("i\u0307stanbul") << false << false << "" << 1;
        QTest::newRow("Kelvin sign") << "kelvin k." << false << false << "" << 1;
        QTest::newRow("across a removed tag") << "foo bar" << false << false << "" << 1;
        QTest::newRow("across a removed tag line") << "bar\nslut" << false << false << "" << 1;
        QTest::newRow("in a tag only") << "tagg" << false << false << "" << 1;
        QTest::newRow("across a removed image") << "föreefter" << false << false << "" << 1;
        QTest::newRow("in a removed image only") << "attachments" << false << false << "" << 0;
        QTest::newRow("across a shrunk blank run") << "första\n\nandra" << false << false << "" << 1;
        QTest::newRow("no tag joined across fenced code") << "abcd" << false << false << "" << 0;
        QTest::newRow("an escaped title") << "\"här\" å" << false << false << "" << 1;
        QTest::newRow("a title taken from the body") << "rubrik från" << false << false << "" << 1;
        QTest::newRow("block list tag") << "ekonomi" << false << false << "" << 1;
        QTest::newRow("after a byte-order mark") << "bom-kropp" << false << false << "" << 1;
        QTest::newRow("CR LF lines") << "ett\r\nrad" << false << false << "" << 1;
        QTest::newRow("the trash") << "kod" << true << false << "" << 1;
        QTest::newRow("favourites") << "kod" << false << true << "" << 1;
        QTest::newRow("a tag's view") << "budget" << false << false << "plan" << 1;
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
        QVERIFY(std::all_of(read.notes.cbegin(), read.notes.cend(), [](const NotePtr& n) { return n->body().isEmpty(); }));
    }

private:
    QTemporaryDir _dir;
};

QTEST_GUILESS_MAIN(FolderSearchTest)
#include "tst_folder_search.moc"
