// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Other programs write the notes folder while the repository holds it: editors in place and by
// rename, ombrel-cli, git. No operation may write over a version it has not seen, and the
// repository follows the folder.
#include "services/folder_watcher.h"
#include "services/notes_repo.h"
#include "util/errors.h"
#include "util/files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// What another program does to a note file.
using Writer = std::function<void(const QString& path, const QByteArray& text)>;

// Opens with Truncate, so the existing file is overwritten at its own path, as an editor saving in
// place would. A failed open or a short write aborts the whole run through qFatal, because later
// checks on the file's text would mean nothing.
void writeInPlace(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Writes the whole text to a sibling ".swp" file first and then renames it over the note. The path
// then names a new file, and a reader sees either the old text or the new text, never a mix.
void writeAndRename(const QString& path, const QByteArray& text)
{
    const QString temporary = path + QStringLiteral(".swp");
    writeInPlace(temporary, text);
    // Uses the POSIX rename rather than QFile::rename, because QFile::rename refuses to replace a
    // destination that already exists.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        qFatal("cannot rename onto %s", qPrintable(path));
}

// Reads bytes through the same files helper the tests compare against, so byte comparisons with
// written text are exact.
QByteArray fileText(const QString& path) { return files::read(path); }

// The file with one line appended, as another editor would leave it.
QByteArray withLine(const QString& path, const QByteArray& line) { return fileText(path) + '\n' + line; }

// Processes the pending events once, so notifications queued by earlier file writes are delivered
// before a spy is attached or a result is checked.
void settle() { QCoreApplication::processEvents(); }

} // namespace

// Registers the std::function alias with the meta-type system, so QTest::addColumn<Writer> and
// QFETCH can carry a writer in a data row.
Q_DECLARE_METATYPE(Writer)

class ForeignChangesTest : public QObject {
    Q_OBJECT
private:
    // One temporary directory for the whole test object. init empties and recreates it before
    // every test, so note files never carry over between tests.
    QTemporaryDir _dir;
    // Replaced in every init, so each test starts with a repository over an empty "Ombrel"
    // subfolder.
    std::unique_ptr<NotesRepo> _repo;

    // Dereferences without a check, so it is valid only after init has built the repository.
    NotesRepo& repo() { return *_repo; }

    // A note with a tag and an image, written by the repository.
    NotePtr sampleNote()
    {
        // The attachment path is relative to the notes folder and points into its sibling
        // attachments folder. The tests use only this string, and no image file is created. The
        // single tag and single image give the tag and image actions something to remove.
        Note draft;
        draft.title = QStringLiteral("Inköp");
        draft.setBody(QStringLiteral("mjölk"));
        draft.tags = {QStringLiteral("hem")};
        draft.attachments = {QStringLiteral("../attachments/0123456789abcdef.png")};
        return repo().create(std::move(draft));
    }

    // Builds the shared "writer" column with one row per style of foreign write. A test that uses
    // it must QFETCH "writer".
    static void addWriters()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("in place") << Writer(writeInPlace);
        QTest::newRow("write and rename") << Writer(writeAndRename);
    }

private slots:
    // Runs before every test function. The QTemporaryDir object stays the same; only its contents
    // are wiped. repo().init() follows construction before any other repository call.
    void init()
    {
        QVERIFY(_dir.isValid());
        QDir(_dir.path()).removeRecursively();
        QDir().mkpath(_dir.path());
        _repo = std::make_unique<NotesRepo>(_dir.filePath(QStringLiteral("Ombrel")));
        repo().init();
    }

    // Crosses every action with both writers, giving 8 × 2 = 16 rows whose names read "action,
    // writer".
    void actionsApplyToTheNewerVersion_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("action");
        const QStringList actions{"favourite", "trash",      "undo trash", "restore",
                                  "add tag",   "remove tag", "rename",     "remove image"};
        for (const QString& action : actions) {
            QTest::addRow("%s, in place", qPrintable(action)) << Writer(writeInPlace) << action;
            QTest::addRow("%s, write and rename", qPrintable(action)) << Writer(writeAndRename) << action;
        }
    }

    // The foreign write lands after sampleNote, so the in-memory note still holds the old body
    // when the action runs. The first check shows that the action picked up the newer file before
    // writing. The reload then shows that what reached disk matches memory, and that exactly one
    // note file exists.
    void actionsApplyToTheNewerVersion()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, action);
        const NotePtr note = sampleNote();
        const QString path = note->filePath;
        writer(path, withLine(path, "En rad från en annan redigerare"));

        // The keys must match the action names in the data rows exactly. run[] on a missing key
        // inserts an empty std::function, and calling that throws std::bad_function_call.
        const QMap<QString, std::function<void()>> run{
            {"favourite", [&] { repo().toggleFavorite(note); }},
            {"trash", [&] { repo().moveToTrash(note); }},
            {"undo trash", [&] { repo().undoMoveToTrash(note, true); }},
            {"restore", [&] { repo().restoreFromTrash(note); }},
            {"add tag", [&] { repo().addTag(note, QStringLiteral("resa")); }},
            {"remove tag", [&] { repo().removeTag(note, QStringLiteral("hem")); }},
            {"rename", [&] { repo().rename(note, QStringLiteral("Handla")); }},
            {"remove image", [&] { repo().removeImageFromNote(note, note->attachments.first()); }},
        };
        run[action]();

        // Passes only if the action read the foreign line into the note object instead of writing
        // its stale copy.
        QVERIFY(note->body().endsWith(QStringLiteral("En rad från en annan redigerare")));
        repo().reload();
        const NotePtr back = repo().byId(note->id);
        QVERIFY(back);
        QCOMPARE(back->body(), note->body());
        // Exactly one .md file means the action made no conflict copy and left no old name behind,
        // not even for "rename". The ".swp" file of the rename writer has already been renamed
        // away.
        QCOMPARE(QDir(repo().notesDir()).entryList({QStringLiteral("*.md")}).size(), 1);
        // After undoMoveToTrash with true as its second argument, the note is expected to come
        // back as a favourite.
        if (action == "favourite" || action == "undo trash")
            QVERIFY(back->favorite);
        if (action == "trash")
            QVERIFY(back->trashed);
        if (action == "add tag")
            QCOMPARE(back->tags, (QStringList{QStringLiteral("hem"), QStringLiteral("resa")}));
        if (action == "remove tag")
            QVERIFY(back->tags.isEmpty());
        if (action == "rename")
            QCOMPARE(back->title, QStringLiteral("Handla"));
        if (action == "remove image")
            QVERIFY(back->attachments.isEmpty());
    }

    // The file is moved to the name safeFileName gives for another title with the same id.
    // toggleFavorite must find it there and update filePath to it, not recreate the old name,
    // which would leave two .md files.
    void anActionSeesAFileRenamedElsewhere()
    {
        const NotePtr note = sampleNote();
        const QString moved = QDir(repo().notesDir()).filePath(NotesRepo::safeFileName(QStringLiteral("Annat"), note->id));
        QVERIFY(QFile::rename(note->filePath, moved));
        repo().toggleFavorite(note);
        QCOMPARE(note->filePath, moved);
        QCOMPARE(QDir(repo().notesDir()).entryList({QStringLiteral("*.md")}).size(), 1);
    }

    // Runs the typed-text test once with each writer.
    void typedTextOverANewerTextKeepsBoth_data() { addWriters(); }

    // Typing over a newer body keeps both versions. The edited note takes the typed text, and edit
    // returns a copy that holds the foreign text and links back through conflictOf. After a
    // reload, both still exist on disk with those bodies.
    void typedTextOverANewerTextKeepsBoth()
    {
        QFETCH(Writer, writer);
        const NotePtr note = sampleNote();
        // The spy is attached before the foreign write and the edit, so it counts exactly the
        // copies this edit makes.
        QSignalSpy copies(&repo(), &NotesRepo::conflictCopyMade);
        writer(note->filePath, withLine(note->filePath, "Från mobilen"));

        const NotePtr copy = repo().edit(note, note->title, QStringLiteral("mjölk och bröd"));

        QVERIFY(copy);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(copy->conflictOf, note->id);
        QVERIFY(copy->body().endsWith(QStringLiteral("Från mobilen")));
        QCOMPARE(note->body(), QStringLiteral("mjölk och bröd"));
        repo().reload();
        QCOMPARE(repo().byId(note->id)->body(), QStringLiteral("mjölk och bröd"));
        QVERIFY(repo().byId(copy->id)->body().endsWith(QStringLiteral("Från mobilen")));
    }

    // The foreign change touches only the favourite flag, not the body. edit then returns no copy,
    // and the note ends up with both the newer star and the typed text, still as the only note.
    void typedTextOverANewerStarMakesNoCopy()
    {
        const NotePtr note = sampleNote();
        // Depends on the repository writing the literal "favorite: false". If that text were
        // absent, replace would change nothing and the favourite check below would fail.
        writeInPlace(note->filePath, fileText(note->filePath).replace("favorite: false", "favorite: true"));
        QVERIFY(!repo().edit(note, note->title, QStringLiteral("ny text")));
        QVERIFY(note->favorite);
        QCOMPARE(note->body(), QStringLiteral("ny text"));
        QCOMPARE(repo().all().size(), 1);
    }

    // save writes the whole in-memory note over a file renamed in by another program. The newer
    // file survives as a copy listed second in all(), and the original keeps its old body. This
    // relies on the copy coming at index 1 in all().
    void aWholeNoteOverANewerVersionKeepsItAsACopy()
    {
        const NotePtr note = sampleNote();
        writeAndRename(note->filePath, withLine(note->filePath, "Från git"));
        repo().save(note);
        QCOMPARE(repo().all().size(), 2);
        const NotePtr copy = repo().all().at(1);
        QCOMPARE(copy->conflictOf, note->id);
        QVERIFY(copy->body().endsWith(QStringLiteral("Från git")));
        QCOMPARE(repo().byId(note->id)->body(), QStringLiteral("mjölk"));
    }

    // Three things a write must not replace: a deleted file, front matter the repository cannot
    // read (the same text unreadableFilesAreNamedAtLoad expects to be refused), and a file that
    // now carries another id.
    void nothingIsWrittenOverWhatCannotBeKept_data()
    {
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed") << QByteArray() << true;
        QTest::newRow("unreadable") << QByteArray("---\ntags: resa\n---\nText") << false;
        QTest::newRow("another note") << QByteArray("---\nid: annan\n---\nText") << false;
    }

    // toggleFavorite and edit must both throw OmbrelError. deleteNote is checked only when the
    // file still exists, since there is nothing left to keep once it is removed. Afterwards the
    // file must exist exactly when it was not removed, with the foreign bytes unchanged.
    void nothingIsWrittenOverWhatCannotBeKept()
    {
        QFETCH(QByteArray, replacement);
        QFETCH(bool, removed);
        const NotePtr note = sampleNote();
        const QString path = note->filePath;
        if (removed)
            QVERIFY(QFile::remove(path));
        else
            writeInPlace(path, replacement);
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().toggleFavorite(note));
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().edit(note, note->title, QStringLiteral("typed")));
        if (!removed)
            QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().deleteNote(note));
        QCOMPARE(QFile::exists(path), !removed);
        if (!removed)
            QCOMPARE(fileText(path), replacement);
    }

    // Two notes arrive with the same title and ids that differ only by a slash. After a reload,
    // each id still has its own body, so neither note's file can have been written over the other.
    void idsThatCleanAlikeKeepFilesOfTheirOwn()
    {
        for (const QString& id : {QStringLiteral("collide"), QStringLiteral("col/lide")}) {
            auto incoming = std::make_shared<Note>();
            incoming->id = id;
            incoming->title = QStringLiteral("Samma titel");
            incoming->setBody(id);
            repo().applyRemote(incoming);
        }
        repo().reload();
        QCOMPARE(repo().all().size(), 2);
        QCOMPARE(repo().byId(QStringLiteral("collide"))->body(), QStringLiteral("collide"));
        QCOMPARE(repo().byId(QStringLiteral("col/lide"))->body(), QStringLiteral("col/lide"));
    }

    // Renaming onto a file name already held by a note with another id must throw and leave that
    // file byte for byte as it was.
    void aNoteNeverTakesAnotherNotesFile()
    {
        const NotePtr note = sampleNote();
        const QString target = QDir(repo().notesDir()).filePath(NotesRepo::safeFileName(QStringLiteral("Mål"), note->id));
        writeInPlace(target, "---\nid: annan\n---\nEn annan anteckning");
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().rename(note, QStringLiteral("Mål")));
        QCOMPARE(fileText(target), QByteArray("---\nid: annan\n---\nEn annan anteckning"));
    }

    // Sends one batch of five names: a new file, a file replaced by rename, a deleted file, a file
    // with a scalar tags value, and a ".tmp" name that is not a note. The whole batch must raise a
    // single changes signal. Then the broken file is repaired with a flow list and reported again;
    // it leaves the unreadable list and becomes the third note, beside the kept note and the new
    // one.
    void folderChangesAreRead()
    {
        const NotePtr kept = sampleNote();
        const NotePtr removed = sampleNote();
        const QString added = QDir(repo().notesDir()).filePath(QStringLiteral("Ny.md"));
        writeInPlace(added, "---\nid: ny\ntitle: Ny\n---\nFrån ombrel-cli");
        writeAndRename(kept->filePath, withLine(kept->filePath, "ändrad"));
        QVERIFY(QFile::remove(removed->filePath));
        const QString broken = QDir(repo().notesDir()).filePath(QStringLiteral("Trasig.md"));
        writeInPlace(broken, "---\ntags: resa\n---\n");
        // Delivers any notifications caused by the writes above, so the spy created next counts
        // only what applyFolderChanges emits.
        settle();
        QSignalSpy changes(&repo(), &NotesRepo::changes);

        repo().applyFolderChanges({QFileInfo(added).fileName(), QFileInfo(kept->filePath).fileName(),
                                   QFileInfo(removed->filePath).fileName(), QStringLiteral("Trasig.md"),
                                   QStringLiteral(".ombrel-0.tmp")});
        settle();

        QCOMPARE(changes.count(), 1);
        QVERIFY(repo().byId(QStringLiteral("ny")));
        QVERIFY(repo().byId(kept->id)->body().endsWith(QStringLiteral("ändrad")));
        QVERIFY(!repo().byId(removed->id));
        QCOMPARE(repo().unreadable().size(), 1);
        QCOMPARE(repo().unreadable().first().path, broken);

        writeInPlace(broken, "---\ntags: [resa]\n---\nLagad");
        repo().applyFolderChanges({QStringLiteral("Trasig.md")});
        QVERIFY(repo().unreadable().isEmpty());
        QCOMPARE(repo().all().size(), 3);
    }

    // After the repository's own write, reporting that file must emit nothing. byId must still
    // return the very same note object, not one reread from disk.
    void ownWritesAreNotReadAsChanges()
    {
        const NotePtr note = sampleNote();
        repo().toggleFavorite(note);
        settle();
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        repo().applyFolderChanges({QFileInfo(note->filePath).fileName()});
        settle();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(repo().byId(note->id), note);
    }

    // Another editor writes a text of the same length over a note right after this repository
    // saved it, in the same file: the report of that write brings the other text in.
    void aSameSizedWriteRightAfterASaveIsRead()
    {
        // The replacement keeps the file's byte length, because both words take six bytes in
        // UTF-8, and it comes right after the repository's save. Yet the report must still read
        // the new body. The favourite set by the save survives because the foreign text was made
        // from the saved file.
        const NotePtr note = sampleNote();
        repo().toggleFavorite(note);
        QByteArray other = fileText(note->filePath);
        other.replace("mjölk", "grädd");
        writeInPlace(note->filePath, other);

        repo().applyFolderChanges({QFileInfo(note->filePath).fileName()});

        QCOMPARE(repo().byId(note->id)->body(), QStringLiteral("grädd"));
        QVERIFY(repo().byId(note->id)->favorite);
    }

    // Two files the repository cannot read: one with a scalar tags value, and one whose byte 0xE9
    // is not valid UTF-8 on its own. Each must be listed with a non-empty reason, and neither
    // becomes a note.
    void unreadableFilesAreNamedAtLoad()
    {
        writeInPlace(QDir(repo().notesDir()).filePath(QStringLiteral("Resa.md")), "---\ntags: resa\n---\nText");
        writeInPlace(QDir(repo().notesDir()).filePath(QStringLiteral("Latin1.md")), "caf\xe9");
        repo().reload();
        QCOMPARE(repo().unreadable().size(), 2);
        for (const UnreadableFile& file : repo().unreadable())
            QVERIFY2(!file.reason.isEmpty(), qPrintable(file.path));
        QVERIFY(repo().all().isEmpty());
    }

    // The real watcher: what other programs do appears within a second, a checkout's burst in few
    // passes.
    void theFolderIsFollowed()
    {
        // followFolder is started before the note is created, so the real watcher reports every
        // later write. Each step is polled for up to 1000 ms.
        repo().followFolder();
        const NotePtr note = sampleNote();
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        writeInPlace(note->filePath, withLine(note->filePath, "vim"));
        QTRY_VERIFY_WITH_TIMEOUT(repo().byId(note->id)->body().endsWith(QStringLiteral("vim")), 1000);

        writeAndRename(QDir(repo().notesDir()).filePath(QStringLiteral("Extern.md")), "---\nid: extern\n---\nText");
        QTRY_VERIFY_WITH_TIMEOUT(repo().byId(QStringLiteral("extern")), 1000);
        QFile::remove(QDir(repo().notesDir()).filePath(QStringLiteral("Extern.md")));
        QTRY_VERIFY_WITH_TIMEOUT(!repo().byId(QStringLiteral("extern")), 1000);

        changes.clear();
        // 200 new files written in place; with the sample note the repository must reach 201
        // notes. No more than five changes signals may arrive, so the watcher has to batch the
        // burst.
        for (int i = 0; i < 200; ++i)
            writeInPlace(QDir(repo().notesDir()).filePath(QStringLiteral("Burst %1.md").arg(i)),
                         QStringLiteral("---\nid: burst-%1\n---\nText").arg(i).toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(repo().all().size(), 201, 2000);
        QVERIFY2(changes.count() <= 5, qPrintable(QString::number(changes.count())));
    }
};

QTEST_GUILESS_MAIN(ForeignChangesTest)
#include "tst_foreign_changes.moc"
