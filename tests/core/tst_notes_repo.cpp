// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/conflict_copy.h"
#include "services/notes_repo.h"
#include "util/errors.h"
#include "util/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <latch>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Writes a test fixture and returns its path, so a call can be passed straight on as an argument.
// A failed open or a short write ends the whole test run through qFatal rather than failing one
// test.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// The short hash that marks the file form of an id which is not safe as it stands.
QString idHash(const QString& id)
{
    // Takes the first 10 hex digits of the SHA-1 of the id's UTF-8 bytes; the expected names in
    // safeFileNames_data are built with it.
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
}

// Only regular, non-hidden files count, sorted by name so the list can be compared directly;
// folders such as "sub.md" are left out.
QStringList noteFiles(const NotesRepo& repo) { return QDir(repo.notesDir()).entryList(QDir::Files, QDir::Name); }

// Lets the queued announcements arrive.
void settle() { QCoreApplication::processEvents(); }

// Every file in the folder with its content.
QMap<QString, QByteArray> contents(const QString& folder)
{
    // Unlike noteFiles, hidden files are included, so any hidden file that a failed write leaves
    // behind makes the comparison in aFailedWriteLeavesMemoryAsTheDiskIs differ.
    QMap<QString, QByteArray> result;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        result.insert(name, files::read(QDir(folder).filePath(name)));
    return result;
}

// A file system with no room left. Where the test may mount one, a small tmpfs that `fill` fills
// up; otherwise a limit on the size of the files this process writes, below the size of the notes
// the test writes. `reason` is what the system says when a write fails.
class FullDisk {
public:
    // Mounting usually needs privileges; when it fails, _mounted stays false and the class falls
    // back to the file size limit.
    explicit FullDisk(const QString& folder) : _folder(QFile::encodeName(folder))
    {
        _mounted = ::mount("tmpfs", _folder.constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~FullDisk()
    {
        // Lifts the block first, then detaches the mount lazily so the unmount does not fail while
        // something still holds the folder open.
        lift();
        if (_mounted)
            ::umount2(_folder.constData(), MNT_DETACH);
    }
    // ENOSPC is what a full tmpfs gives; EFBIG is what a write past RLIMIT_FSIZE gives while
    // SIGXFSZ is ignored. The test looks for this text inside the repository's error message.
    QString reason() const { return qt_error_string(_mounted ? ENOSPC : EFBIG); }

    void fill()
    {
        if (_mounted)
            fillTmpfs();
        else
            limitFileSize();
    }

    // Safe to call twice, since the destructor calls it again. _limited is reset so a second call
    // does not restore the old limit twice, and unlinking a filler that is already gone does
    // nothing.
    void lift()
    {
        if (_mounted)
            ::unlink(filler().constData());
        else if (_limited)
            setrlimit(RLIMIT_FSIZE, &_old);
        _limited = false;
    }

private:
    QByteArray filler() const { return _folder + "/filler"; }

    // Writes 4 KiB chunks until write returns 0 or -1, which on a 1 MiB tmpfs means the space is
    // used up.
    void fillTmpfs()
    {
        const int fd = ::open(filler().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray chunk(4096, 'x');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        ::close(fd);
    }

    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process. Only the soft limit is lowered to 16 KiB, well below the 100 KiB notes the test
    // writes, so setrlimit can put _old back afterwards.
    void limitFileSize()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit small = _old;
        small.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        _limited = true;
    }

    // Kept in the local 8-bit file name encoding because it goes to raw system calls.
    QByteArray _folder;
    bool _mounted = false;
    bool _limited = false;
    // The limit in force before limitFileSize, restored by lift.
    rlimit _old{};
};

// A repository operation that writes, on a repository holding a live note (a favourite with one
// image) and a trashed one.
using WritingOperation = std::function<void(NotesRepo&, const NotePtr& live, const NotePtr& trashed)>;

// Built once. Its keys name the data rows of aFailedWriteLeavesMemoryAsTheDiskIs, and each entry
// performs exactly one writing repository call. "create" copies the live note, so the new note is
// as large as the live one and its write fails as well.
const QMap<QString, WritingOperation>& writingOperations()
{
    static const QByteArray image("\x89PNG new image");
    static const QMap<QString, WritingOperation> operations{
        {"create", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.create(Note(*live)); }},
        {"save", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.save(live); }},
        {"rename", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.rename(live, QStringLiteral("Nytt namn")); }},
        {"trash", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.moveToTrash(live); }},
        {"restore", [](NotesRepo& r, const NotePtr&, const NotePtr& trashed) { r.restoreFromTrash(trashed); }},
        {"favourite", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.toggleFavorite(live); }},
        {"add image", [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.addImageToNote(live, image, "png"); }},
        {"remove image",
         [](NotesRepo& r, const NotePtr& live, const NotePtr&) { r.removeImageFromNote(live, live->attachments.first()); }},
        {"apply remote",
         [](NotesRepo& r, const NotePtr& live, const NotePtr&) {
             // A separate object that keeps the live note's id, so applyRemote has to replace the
             // stored note rather than add a new one.
             auto incoming = std::make_shared<Note>(*live);
             incoming->title = QStringLiteral("Från molnet");
             incoming->setBody(incoming->body() + u'!');
             r.applyRemote(incoming);
         }},
    };
    return operations;
}

} // namespace

// Tests NotesRepo against a real folder. _dir is shared by all test functions and emptied in
// init(); _pushed and _deletedRemote record what the repository hands to its onPushNote and
// onDeleteRemote callbacks.
class NotesRepoTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;
    std::unique_ptr<NotesRepo> _repo;
    NoteList _pushed;
    QStringList _deletedRemote;

    NotesRepo& repo() { return *_repo; }

private slots:
    // Qt Test runs this before every test function and every data row. The temporary folder is
    // wiped and recreated, and a new repository is made over an "Ombrel" folder inside it, so no
    // test sees another's files.
    void init()
    {
        QVERIFY(_dir.isValid());
        QDir(_dir.path()).removeRecursively();
        QDir().mkpath(_dir.path());
        _repo = std::make_unique<NotesRepo>(_dir.path() + QStringLiteral("/Ombrel"));
        _pushed.clear();
        _deletedRemote.clear();
    }

    void startsFreshAndAnnouncesLater()
    {
        // The spy is attached before repo().init() so it catches the announcement that init
        // queues.
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        repo().init();
        QVERIFY(QDir(repo().notesDir()).exists());
        QVERIFY(QDir(repo().attachmentsDir()).exists());
        // The announcement is queued, not emitted during init(); it only arrives once events are
        // processed.
        QCOMPARE(changes.count(), 0);
        settle();
        QCOMPARE(changes.count(), 1);
        QVERIFY(changes.first().first().value<NoteList>().isEmpty());
    }

    void createsANote()
    {
        repo().init();
        repo().onPushNote = [this](const NotePtr& n) { _pushed.append(n); };
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        // Drains the announcement queued by init() so the spy only counts what create() causes.
        settle();
        changes.clear();
        const NotePtr note = repo().create();
        // The id is eight digits, a dash and six lowercase hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}-[0-9a-f]{6}$")).match(note->id).hasMatch());
        QCOMPARE(note->title, QStringLiteral("Untitled"));
        QCOMPARE(noteFiles(repo()), QStringList{QStringLiteral("Untitled — %1.md").arg(note->id)});
        QCOMPARE(note->createdAt, note->modifiedAt);
        QCOMPARE(repo().all().first(), note);
        // onPushNote is called synchronously inside create(), while the changes signal waits for
        // the event loop.
        QCOMPARE(_pushed, NoteList{note});
        settle();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<NoteList>(), NoteList{note});
    }

    void saveMovesToTheFrontAndSilentKeepsTheTime()
    {
        repo().init();
        repo().onPushNote = [this](const NotePtr& n) { _pushed.append(n); };
        const NotePtr first = repo().create();
        const NotePtr second = repo().create();
        QCOMPARE(repo().all().first(), second);

        const Timestamp before = first->modifiedAt;
        first->setBody(QStringLiteral("ändrad"));
        repo().save(first);
        // A save moves the saved note to the front of all() and advances modifiedAt.
        QCOMPARE(repo().all(), (NoteList{first, second}));
        QVERIFY(first->modifiedAt > before);

        // One million microseconds, that is, one second after the epoch, a time that save would
        // otherwise have replaced.
        const Timestamp kept = Timestamp::fromMicros(1'000'000);
        second->modifiedAt = kept;
        _pushed.clear();
        // The second argument makes the save silent: modifiedAt is kept and nothing is pushed, yet
        // the note still moves to the front.
        repo().save(second, true);
        QCOMPARE(second->modifiedAt, kept);
        QVERIFY(_pushed.isEmpty());
        QCOMPARE(repo().all().first(), second);
    }

    void reloadReadsWhatWasWritten()
    {
        repo().init();
        const NotePtr note = repo().create();
        // onBodyEdited pulls "#tagg" out of the body into the tags, so the stored body is just
        // "Text".
        note->onBodyEdited(QStringLiteral("Text #tagg"));
        repo().rename(note, QStringLiteral("Min anteckning"));
        repo().reload();
        const NotePtr back = repo().byId(note->id);
        // reload builds new Note objects, so the pointer differs while the content must match,
        // down to the exact modifiedAt.
        QVERIFY(back && back != note);
        QCOMPARE(back->title, QStringLiteral("Min anteckning"));
        QCOMPARE(back->tags, QStringList{QStringLiteral("tagg")});
        QCOMPARE(back->body(), QStringLiteral("Text"));
        QCOMPARE(back->modifiedAt, note->modifiedAt);
    }

    void renames()
    {
        repo().init();
        const NotePtr note = repo().create();
        // Surrounding spaces are trimmed from the title, and the file is renamed to match.
        repo().rename(note, QStringLiteral("  Inköp  "));
        QCOMPARE(note->title, QStringLiteral("Inköp"));
        QCOMPARE(noteFiles(repo()), QStringList{QStringLiteral("Inköp — %1.md").arg(note->id)});

        const Timestamp before = note->modifiedAt;
        // A title that is blank after trimming is ignored entirely: title and modifiedAt stay as
        // they were.
        repo().rename(note, QStringLiteral("   "));
        QCOMPARE(note->title, QStringLiteral("Inköp"));
        QCOMPARE(note->modifiedAt, before);

        // The "?" stays in the title but is dropped from the file name, so the file name is
        // unchanged even though the note was modified.
        repo().rename(note, QStringLiteral("Inköp?"));
        QCOMPARE(note->title, QStringLiteral("Inköp?"));
        QCOMPARE(noteFiles(repo()), QStringList{QStringLiteral("Inköp — %1.md").arg(note->id)});
        QVERIFY(note->modifiedAt > before);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // A title and id that need no cleaning give "title — id.md".
        QTest::newRow("plain") << "Hej"
                               << "12345678-abcdef"
                               << "Hej — 12345678-abcdef.md";
        // The listed characters, tab included, are removed from the title rather than replaced.
        QTest::newRow("removed characters") << "a<b>c:d\"e/f\\g|h?i*j\tk"
                                            << "1"
                                            << "abcdefghijk — 1.md";
        // Runs of whitespace, newlines included, collapse to one space, and the ends are trimmed.
        QTest::newRow("whitespace runs") << "  a \n\n  b  "
                                         << "1"
                                         << "a b — 1.md";
        // A title with nothing left after cleaning falls back to "note".
        QTest::newRow("only removed characters") << "?\?//"
                                                 << "1"
                                                 << "note — 1.md";
        // 59 x's plus " yz" make 62 characters; cutting to 60 leaves the x's and a space, and
        // trimming then drops the space.
        QTest::newRow("cut to 60 then trimmed")
            << QString(59, u'x') + QStringLiteral(" yz") << "1" << QString(59, u'x') + QStringLiteral(" — 1.md");
        // An id that is not usable as it stands loses its separators and gets "~" plus its hash,
        // so the path cannot climb out of the notes folder.
        QTest::newRow("id with separators stays inside the folder") << "T"
                                                                    << "../../etc/x"
                                                                    << "T — ....etcx~" + idHash("../../etc/x") + ".md";
        // An id that is just a dot becomes "note" plus the hash.
        QTest::newRow("id that is a dot") << "T"
                                          << "."
                                          << "T — note~" + idHash(".") + ".md";
        QTest::newRow("id with a backslash") << "T"
                                             << "a\\..\\b"
                                             << "T — a..b~" + idHash("a\\..\\b") + ".md";
        // "col/lide" cleans to "collide", but the hash appended to it keeps it apart from a note
        // whose id really is "collide".
        QTest::newRow("id that cleans to another id") << "T"
                                                      << "col/lide"
                                                      << "T — collide~" + idHash("col/lide") + ".md";
        // An id that already looks hashed loses its own "~" and gets a hash of its own, so it
        // cannot pass for the hashed form of another id.
        QTest::newRow("id that looks hashed") << "T"
                                              << "collide~0123456789"
                                              << "T — collide0123456789~" + idHash("collide~0123456789") + ".md";
    }
    void safeFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(NotesRepo::safeFileName(title, id), name);
    }

    void conflictCopyTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("titled") << QStringLiteral("Inköp") << QStringLiteral("Inköp (konflikt 2026-12-17 14.05)");
        QTest::newRow("empty") << QString() << QStringLiteral("Untitled (konflikt 2026-12-17 14.05)");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("Untitled (konflikt 2026-12-17 14.05)");
    }

    void conflictCopyTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // 14:05:59 local time must show as "14.05": seconds are dropped, not rounded up.
        const QDateTime local(QDate(2026, 12, 17), QTime(14, 5, 59), Qt::LocalTime);
        QCOMPARE(conflictCopyTitle(title, local), expected);
        // The same moment given in UTC must still be shown in local time.
        QCOMPARE(conflictCopyTitle(title, local.toUTC()), expected);
    }

    void conflictCopiesAreNewNotes()
    {
        repo().init();
        repo().onPushNote = [this](const NotePtr& n) { _pushed.append(n); };
        const NotePtr original = repo().create();
        repo().toggleFavorite(original);
        // A different version of the note, with every field changed, the trashed flag included, to
        // check which fields the copy takes over.
        Note version = *original;
        version.title = QStringLiteral("Inköp");
        version.setBody(QStringLiteral("mjölk"));
        version.tags = {QStringLiteral("hem")};
        version.attachments = {QStringLiteral("../attachments/0123456789abcdef.png")};
        version.trashed = true;
        _pushed.clear();
        const NotePtr copy = repo().createConflictCopy(version, original->id);
        QVERIFY(copy->id != original->id);
        QVERIFY(copy->title.startsWith(QStringLiteral("Inköp (konflikt ")));
        QCOMPARE(copy->conflictOf, original->id);
        QCOMPARE(copy->body(), version.body());
        QCOMPARE(copy->tags, version.tags);
        QCOMPARE(copy->attachments, version.attachments);
        QVERIFY(!copy->favorite && !copy->trashed);
        // The copy is a new note, created no earlier than the original was last modified.
        QVERIFY(copy->createdAt >= original->modifiedAt);
        QCOMPARE(repo().all().first(), copy);
        QCOMPARE(_pushed, NoteList{copy});
        repo().reload();
        QCOMPARE(repo().byId(copy->id)->conflictOf, original->id);
        // The original file is left as create() wrote it, with an empty body; making the copy does
        // not touch it.
        QCOMPARE(repo().byId(original->id)->body(), QString());
    }

    void trashRestoreAndFavourite()
    {
        repo().init();
        const NotePtr note = repo().create();
        repo().toggleFavorite(note);
        QVERIFY(note->favorite);
        repo().moveToTrash(note);
        // Trashing clears the favourite flag and records when the note was trashed.
        QVERIFY(note->trashed && note->trashedAt && !note->favorite);
        repo().restoreFromTrash(note);
        // Restoring clears trashedAt but does not bring the favourite flag back.
        QVERIFY(!note->trashed && !note->trashedAt && !note->favorite);
        repo().reload();
        QVERIFY(!repo().byId(note->id)->trashed);
    }

    void deletesAndEmptiesTheTrash()
    {
        repo().init();
        repo().onDeleteRemote = [this](const QString& id) { _deletedRemote.append(id); };
        const NotePtr kept = repo().create();
        const NotePtr a = repo().create();
        const NotePtr b = repo().create();
        repo().moveToTrash(a);
        repo().moveToTrash(b);
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        settle();
        changes.clear();

        // emptyTrash returns how many notes it deleted; for each one it deletes the file and hands
        // the id to onDeleteRemote.
        QCOMPARE(repo().emptyTrash(), 2);
        QCOMPARE(repo().all(), NoteList{kept});
        QCOMPARE(noteFiles(repo()).size(), 1);
        // Compared as sets because the order of the remote deletes is not fixed.
        QCOMPARE(QSet<QString>(_deletedRemote.cbegin(), _deletedRemote.cend()), (QSet<QString>{a->id, b->id}));
        settle();
        QCOMPARE(changes.count(), 2);

        changes.clear();
        // With the trash already empty it returns 0 and announces nothing.
        QCOMPARE(repo().emptyTrash(), 0);
        settle();
        QCOMPARE(changes.count(), 0);

        repo().permanentDelete(kept);
        QVERIFY(repo().all().isEmpty());
        QVERIFY(noteFiles(repo()).isEmpty());
    }

    void imagesAreStoredByContent()
    {
        repo().init();
        repo().onPushNote = [this](const NotePtr& n) { _pushed.append(n); };
        const NotePtr one = repo().create();
        const NotePtr two = repo().create();
        _pushed.clear();
        const QByteArray bytes("\x89PNG fake image");
        // The link is relative to the notes folder: the first 16 hex digits of the image's SHA-1,
        // plus the extension lowercased and without its dot, so ".PNG" becomes "png".
        const QString link = repo().addImageToNote(one, bytes, QStringLiteral(".PNG"));
        QCOMPARE(link,
                 QStringLiteral("../attachments/%1.png")
                     .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16))));
        const Timestamp saved = one->modifiedAt;
        // Adding the same bytes to the same note again returns the same link, adds no second
        // attachment and does not change modifiedAt.
        QCOMPARE(repo().addImageToNote(one, bytes, QStringLiteral("png")), link);
        QCOMPARE(one->attachments, QStringList{link});
        QCOMPARE(one->modifiedAt, saved);
        // Another note with the same image shares the one stored file; each note is pushed only
        // once.
        QCOMPARE(repo().addImageToNote(two, bytes, QStringLiteral("png")), link);
        QCOMPARE(QDir(repo().attachmentsDir()).entryList(QDir::Files).size(), 1);
        QCOMPARE(_pushed, (NoteList{one, two}));

        repo().removeImageFromNote(one, link);
        QVERIFY(one->attachments.isEmpty());
        // Removing the image from a note leaves the file on disk; the link, resolved against the
        // notes folder, still points at it.
        QVERIFY(QFile::exists(QDir(repo().notesDir()).filePath(link)));
    }

    void imageExtensions_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        // The extension is taken after the last dot and lowercased. With none, with only a leading
        // dot, or with more than five characters, it falls back to "png"; exactly five is kept.
        QTest::newRow("capitals") << "photo.JPG"
                                  << "jpg";
        QTest::newRow("none") << "scan"
                              << "png";
        QTest::newRow("leading dot only") << ".hidden"
                                          << "png";
        QTest::newRow("longer than five") << "a.tiffxx"
                                          << "png";
        QTest::newRow("five") << "a.jpeg2"
                              << "jpeg2";
        QTest::newRow("last dot counts") << "a.tar.webp"
                                         << "webp";
    }
    void imageExtensions()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        repo().init();
        const NotePtr note = repo().create();
        // The file's content only has to exist; the extension comes from its name.
        const QString path = writeFile(QDir(_dir.path()).filePath(fileName), fileName.toUtf8());
        QVERIFY(repo().addImageToNoteFromPath(note, path).endsWith(u'.' + extension));
    }

    void missingImageFileFails()
    {
        repo().init();
        const NotePtr note = repo().create();
        // A path with no file behind it throws instead of attaching nothing.
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().addImageToNoteFromPath(note, _dir.filePath(QStringLiteral("nope.png"))));
    }

    void reloadSkipsWhatIsNoNote()
    {
        repo().init();
        const QString notes = repo().notesDir();
        // Only these two files are valid notes; all() lists them newest modified first, so "new"
        // comes before "old".
        writeFile(notes + QStringLiteral("/old.md"), "---\nid: old\nmodified: 2020-01-01T00:00:00.000Z\n---\nA");
        // The upper-case ".MD" extension still counts as a note.
        writeFile(notes + QStringLiteral("/new.MD"), "---\nid: new\nmodified: 2024-01-01T00:00:00.000Z\n---\nB");
        // Unreadable front matter: the file is skipped and, as checked below, not rewritten.
        writeFile(notes + QStringLiteral("/broken.md"), "---\ntags: oops\n---\n");
        // Not valid UTF-8, so it is skipped.
        writeFile(notes + QStringLiteral("/latin1.md"), "caf\xe9");
        writeFile(notes + QStringLiteral("/readme.txt"), "not a note");
        // A folder whose name ends in ".md" is not read as a note, and neither are the files
        // inside it.
        QDir(notes).mkdir(QStringLiteral("sub.md"));
        writeFile(notes + QStringLiteral("/sub.md/inner.md"), "inner");
        // A symbolic link to a note file does not become another note.
        QFile::link(notes + QStringLiteral("/old.md"), notes + QStringLiteral("/link.md"));
        const QByteArray brokenBefore = files::read(notes + QStringLiteral("/broken.md"));

        repo().reload();
        QStringList ids;
        for (const NotePtr& n : repo().all())
            ids.append(n->id);
        QCOMPARE(ids, (QStringList{"new", "old"}));
        QCOMPARE(files::read(notes + QStringLiteral("/broken.md")), brokenBefore);
    }

    // A plain Markdown file takes its first line as title and its name as id; saving it writes both
    // into the front matter, and the note must still be there after the next reload.
    void plainFilesSurviveTheirFirstSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("title");
        // Every row starts its first line, or its id, like a list item, emphasis, a quote or a
        // number. After a save and a reload, the title, the id and the whole body, first line
        // included, must come back as they were, with still only one note.
        QTest::newRow("list item") << "Inköp.md"
                                   << "- mjölk\n- bröd\n"
                                   << "- mjölk";
        QTest::newRow("emphasis") << "a.md"
                                  << "**Viktigt** i morgon\n"
                                  << "**Viktigt** i morgon";
        QTest::newRow("block quote") << "b.md"
                                     << "> citat\n"
                                     << "> citat";
        QTest::newRow("number") << "c.md"
                                << "1.50\n"
                                << "1.50";
        QTest::newRow("id like a list item") << "- lista.md"
                                             << "Hej\n"
                                             << "Hej";
        QTest::newRow("id like a number") << "0x1F.md"
                                          << "Hej\n"
                                          << "Hej";
    }
    void plainFilesSurviveTheirFirstSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, markdown);
        QFETCH(QString, title);
        // The id is the file name without its three-character ".md".
        const QString id = name.chopped(3);
        repo().init();
        writeFile(repo().notesDir() + u'/' + name, markdown.toUtf8());
        repo().reload();
        QVERIFY(repo().byId(id));
        QCOMPARE(repo().byId(id)->title, title);

        repo().save(repo().byId(id));
        repo().reload();
        QCOMPARE(repo().all().size(), 1);
        const NotePtr back = repo().byId(id);
        QVERIFY(back);
        QCOMPARE(back->title, title);
        QCOMPARE(back->body(), markdown);
    }

    // Copied files, pulls and concurrent creates can leave two files with one id.
    void twoFilesWithOneIdGiveOneNote_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("kept");
        const QByteArray older = "---\nid: same\nmodified: 2020-01-01T00:00:00.000Z\n---\nolder";
        const QByteArray newer = "---\nid: same\nmodified: 2024-01-01T00:00:00.000Z\n---\nnewer";
        const QByteArray undated = "---\nid: same\n---\nundated";
        // With two files for one id, the file modified last wins, whichever file name it is in.
        // When the times are equal or missing, the first file name, "a.md", wins.
        QTest::newRow("the one modified last") << older << newer << "b.md";
        QTest::newRow("whichever file it is in") << newer << older << "a.md";
        QTest::newRow("equal times: the first file name") << newer << newer << "a.md";
        QTest::newRow("no times: the first file name") << undated << undated << "a.md";
    }
    void twoFilesWithOneIdGiveOneNote()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, kept);
        repo().init();
        const QString notes = repo().notesDir();
        writeFile(notes + QStringLiteral("/a.md"), first);
        writeFile(notes + QStringLiteral("/b.md"), second);
        writeFile(notes + QStringLiteral("/other.md"), "---\nid: other\n---\nx");

        // Skipping the other file must log a warning naming the id; if that message never comes,
        // Qt Test fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("skipped.*\"same\"")));
        repo().reload();
        QCOMPARE(repo().all().size(), 2);
        QCOMPARE(QFileInfo(repo().byId(QStringLiteral("same"))->filePath).fileName(), kept);

        // Saving the kept note writes only its own file and leaves the skipped one byte for byte
        // as it was.
        repo().save(repo().byId(QStringLiteral("same")));
        QCOMPARE(repo().all().size(), 2);
        const QString skipped = kept == u"a.md" ? QStringLiteral("/b.md") : QStringLiteral("/a.md");
        QCOMPARE(files::read(notes + skipped), skipped == u"/a.md" ? first : second);
    }

    void applyRemoteStoresWithoutEcho()
    {
        repo().init();
        repo().onPushNote = [this](const NotePtr& n) { _pushed.append(n); };
        const NotePtr local = repo().create();
        _pushed.clear();

        auto incoming = std::make_shared<Note>(*local);
        incoming->title = QStringLiteral("Från molnet");
        incoming->modifiedAt = Timestamp::fromMicros(42);
        // With filePath cleared, applyRemote must find the note's existing file by its id; only
        // one file is left afterwards.
        incoming->filePath.clear();
        repo().applyRemote(incoming);
        QCOMPARE(noteFiles(repo()), QStringList{QStringLiteral("Från molnet — %1.md").arg(local->id)});
        // The stored note is replaced by the incoming object itself, which keeps its own
        // modifiedAt, and nothing is pushed back.
        QCOMPARE(repo().byId(local->id), incoming);
        QCOMPARE(repo().all().size(), 1);
        QCOMPARE(incoming->modifiedAt, Timestamp::fromMicros(42));
        QVERIFY(_pushed.isEmpty());

        auto fresh = std::make_shared<Note>();
        // A remote id that tries to climb out of the folder still ends up in a file directly
        // inside the notes folder.
        fresh->id = QStringLiteral("../../utanför");
        fresh->title = QStringLiteral("Ny");
        repo().applyRemote(fresh);
        QCOMPARE(QFileInfo(fresh->filePath).absolutePath(), repo().notesDir());
        QCOMPARE(repo().all().first(), fresh);
    }

    void applyRemoteNeverLeavesTwoFilesForOneId()
    {
        // A move across file systems fails; the old file must still go.
        QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ombrel-XXXXXX"));
        // Skipped unless /dev/shm is a separate device, because a rename within one file system
        // would not show the failing cross-device move.
        if (!elsewhere.isValid() || QStorageInfo(elsewhere.path()).device() == QStorageInfo(_dir.path()).device())
            QSKIP("needs a second file system at /dev/shm");
        repo().init();
        const NotePtr local = repo().create();
        const QString oldPath = elsewhere.filePath(QStringLiteral("old.md"));
        // The note's file is moved onto the other file system, so replacing it cannot be done with
        // a simple rename.
        QVERIFY(QFile::copy(local->filePath, oldPath));
        QVERIFY(QFile::remove(local->filePath));
        local->filePath = oldPath;

        auto incoming = std::make_shared<Note>(*local);
        incoming->title = QStringLiteral("Nytt namn");
        repo().applyRemote(incoming);
        QVERIFY(!QFile::exists(oldPath));
        QCOMPARE(noteFiles(repo()), QStringList{QStringLiteral("Nytt namn — %1.md").arg(local->id)});
    }

    void applyRemoteDelete()
    {
        repo().init();
        repo().onDeleteRemote = [this](const QString& id) { _deletedRemote.append(id); };
        const NotePtr note = repo().create();
        QSignalSpy changes(&repo(), &NotesRepo::changes);
        settle();
        changes.clear();
        // An unknown id is ignored, with no announcement.
        repo().applyRemoteDelete(QStringLiteral("unknown"));
        settle();
        QCOMPARE(changes.count(), 0);
        repo().applyRemoteDelete(note->id);
        QVERIFY(repo().all().isEmpty());
        QVERIFY(noteFiles(repo()).isEmpty());
        // Deletes that come from the remote side are not sent back through onDeleteRemote.
        QVERIFY(_deletedRemote.isEmpty());
    }

    void aFailedWriteLeavesTheOldFileWhole()
    {
        repo().init();
        const NotePtr note = repo().create();
        note->setBody(QStringLiteral("Det som redan står på disken."));
        repo().save(note);
        const QByteArray before = files::read(note->filePath);
        const NoteList listBefore = repo().all();

        // Simulate a full disk: the process may not write files beyond 64 KiB.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        note->setBody(QString(200 * 1024, u'x'));
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().save(note));
        // The limit is restored before the checks, so reading the file back is not affected by it.
        setrlimit(RLIMIT_FSIZE, &old);

        QCOMPARE(files::read(note->filePath), before);
        QCOMPARE(noteFiles(repo()).size(), 1);
        // Neither the file nor the order of notes in memory changes when the save fails.
        QCOMPARE(repo().all(), listBefore);
    }

    void aFailedWriteLeavesMemoryAsTheDiskIs_data()
    {
        QTest::addColumn<QString>("operation");
        // One data row per entry of writingOperations.
        for (const QString& name : writingOperations().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void aFailedWriteLeavesMemoryAsTheDiskIs()
    {
        QFETCH(QString, operation);
        QTemporaryDir mountPoint;
        // Declared after mountPoint, so it is destroyed first and unmounts before the temporary
        // folder is removed.
        FullDisk disk(mountPoint.path());
        NotesRepo repo(mountPoint.filePath(QStringLiteral("Ombrel")));
        repo.init();
        const NotePtr live = repo.create();
        // 100 KiB is far above the 16 KiB limit, so every operation that rewrites this note fails
        // in either mode of FullDisk.
        live->setBody(QString(100 * 1024, u'x'));
        repo.toggleFavorite(live);
        repo.addImageToNote(live, "\x89PNG image", QStringLiteral("png"));
        const NotePtr trashed = repo.create();
        // The trashed note is as large as the live one, so restoring it fails too.
        trashed->setBody(live->compactBody());
        repo.moveToTrash(trashed);
        const NoteList listBefore = repo.all();
        // Everything on disk is recorded before the disk is blocked.
        const QMap<QString, QByteArray> filesBefore = contents(repo.notesDir());

        disk.fill();
        try {
            // Runs the one operation named by the data row; it must throw.
            writingOperations()[operation](repo, live, trashed);
            QFAIL("the write did not fail");
        } catch (const OmbrelError& error) {
            // The repository's message must carry the system's own text for the failure.
            QVERIFY2(error.message().contains(disk.reason()), qPrintable(error.message()));
        }
        // Lifted before the checks, so the reads that follow are not blocked.
        disk.lift();

        QCOMPARE(repo.all(), listBefore);
        QCOMPARE(contents(repo.notesDir()), filesBefore);
        // Memory and disk must agree: each note serialises to exactly the bytes of its file.
        for (const NotePtr& note : repo.all())
            QCOMPARE(note->toFileString().toUtf8(), filesBefore.value(QFileInfo(note->filePath).fileName()));
    }

    void createsNeverShareAnIdOrAFile_data()
    {
        QTest::addColumn<QString>("otherTitle");
        QTest::newRow("same file name") << "Untitled";
        QTest::newRow("other file name") << "Annan";
    }
    void createsNeverShareAnIdOrAFile()
    {
        QFETCH(QString, otherTitle);
        // Two repositories over one folder, creating at the same moment from two threads, stand for
        // two processes; in the same millisecond, with as many notes each, both first think of the
        // same id.
        repo().init();
        NotesRepo other(repo().rootDir());
        other.init();
        int sameMillisecond = 0;
        // Up to 200 rounds, stopping early once five rounds have seen both creates in the same
        // millisecond.
        for (int round = 0; round < 200 && sameMillisecond < 5; ++round) {
            // Both threads wait here so the two creates start at the same moment.
            std::latch start(2);
            NotePtr theirs;
            // The other repository creates from another thread. With otherTitle "Untitled", a
            // shared id would also mean the same file name.
            std::thread racer([&] {
                Note draft;
                draft.title = otherTitle;
                start.arrive_and_wait();
                theirs = other.create(std::move(draft));
            });
            start.arrive_and_wait();
            const NotePtr mine = repo().create();
            racer.join();
            sameMillisecond += mine->createdAt.millis() == theirs->createdAt.millis() ? 1 : 0;
        }
        // Without at least one round in the same millisecond, the test has not checked the
        // collision at all.
        QVERIFY(sameMillisecond > 0);

        // A third repository reads the folder from scratch, so an overwritten file would show up
        // as a missing note.
        NotesRepo fresh(repo().rootDir());
        fresh.init();
        QSet<QString> ids;
        for (const NotePtr& note : fresh.all())
            ids.insert(note->id);
        const qsizetype created = repo().all().size() + other.all().size();
        QCOMPARE(fresh.all().size(), created);
        // Every created note must be on disk, each under its own id.
        QCOMPARE(ids.size(), created);
    }

    void linkedFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("notes") << "notes";
        QTest::newRow("attachments") << "attachments";
    }
    void linkedFoldersAreRefused()
    {
        QFETCH(QString, folder);
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("foreign.md")), "---\nid: foreign\n---\nNot ours");
        const QString root = _dir.filePath(QStringLiteral("Ombrel"));
        QDir().mkpath(root);
        const QString link = QDir(root).filePath(folder);
        // The notes or attachments folder is a symbolic link to a folder outside the root.
        QVERIFY(QFile::link(outside.path(), link));

        try {
            repo().init();
            QFAIL("init followed the link");
        } catch (const OmbrelError& error) {
            // init() must refuse the link and name it in the message.
            QVERIFY2(error.message().contains(link), qPrintable(error.message()));
        }
        QVERIFY(repo().all().isEmpty());
        // The outside folder is left as it was: nothing is written into it or taken from it.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("foreign.md")});
    }

    void aFolderLinkedAfterStartIsNotReadAgain()
    {
        repo().init();
        const NotePtr note = repo().create();
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("foreign.md")), "---\nid: foreign\n---\nNot ours");
        QVERIFY(QDir(repo().notesDir()).removeRecursively());
        // The notes folder is replaced by a link after the repository has started.
        QVERIFY(QFile::link(outside.path(), repo().notesDir()));
        QVERIFY_THROWS_EXCEPTION(OmbrelError, repo().reload());
        // A reload that fails keeps the notes that were already in memory.
        QCOMPARE(repo().all(), NoteList{note});
    }
};

// A QCoreApplication without a GUI is enough, and it gives settle() an event loop to process the
// queued announcements.
QTEST_GUILESS_MAIN(NotesRepoTest)
#include "tst_notes_repo.moc"
