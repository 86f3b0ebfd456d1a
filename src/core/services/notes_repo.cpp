// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes_repo.h"

#include "services/conflict_copy.h"
#include "services/folder_watcher.h"
#include "services/notes_loader.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString attachmentLinkPrefix = QStringLiteral("../attachments/");
constexpr qsizetype fileTitleMax = 60;
constexpr qsizetype imageExtensionMax = 5;
constexpr int newIdAttempts = 100;
constexpr qsizetype idHashLength = 10;
const QString fileNameSeparator = QStringLiteral(" \u2014 ");

QString removeUnsafeCharacters(const QString& text)
{
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*\\x{0000}-\\x{001f}]"));
    QString result = text;
    result.remove(unsafe);
    return result;
}

QString collapseSpaces(const QString& text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString result = text;
    result.replace(runs, QStringLiteral(" "));
    return text::trimmed(result).toString();
}

bool isPlainName(const QString& text) { return !text.isEmpty() && text != u"." && text != u".."; }

// Ids come from files and from the backend: only what cannot leave the notes folder goes into a
// name. An id that is not safe as it stands is cleaned and marked with "~" and a hash of the whole
// id, so that ids which clean to the same text ("collide", "col/lide") still get files of their own.
QString safeIdPart(const QString& id)
{
    if (isPlainName(id) && removeUnsafeCharacters(id) == id && !id.contains(u'~'))
        return id;
    QString cleaned = removeUnsafeCharacters(id).remove(u'~');
    if (!isPlainName(cleaned))
        cleaned = QStringLiteral("note");
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(idHashLength);
    return cleaned + u'~' + QString::fromLatin1(hash);
}

bool sameText(const Note& a, const Note& b) { return a.title == b.title && a.compactBody() == b.compactBody(); }

QString imageExtension(const QString& extension)
{
    qsizetype dots = 0;
    while (dots < extension.size() && extension[dots] == u'.')
        ++dots;
    const QString cleaned = extension.mid(dots).toLower();
    return cleaned.isEmpty() || cleaned.size() > imageExtensionMax ? QStringLiteral("png") : cleaned;
}

QString extensionOfFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

// The note's file, refused when the note could not be read back from it.
QByteArray fileBytes(const Note& note)
{
    QByteArray bytes = note.toFileString().toUtf8();
    if (bytes.size() > Note::maxFileBytes)
        throw OmbrelError(
            QStringLiteral("Anteckningen är större än gränsen på %1 för en anteckning").arg(Note::maxFileSizeText()));
    return bytes;
}

} // namespace

NotesRepo::NotesRepo(QString rootDir, QObject* parent) : QObject(parent), _rootDir(std::move(rootDir)) {}

void NotesRepo::init()
{
    if (_initialized)
        return;
    prepareFolders();
    takeLoaded(NotesLoader::load(_notesDir));
}

void NotesRepo::prepareFolders()
{
    _resolveBaseDir();
    _notesDir = QDir(_rootDir).filePath(QStringLiteral("notes"));
    _attachmentsDir = QDir(_rootDir).filePath(QStringLiteral("attachments"));
    _refuseLinkedFolders();
    files::makeFolder(_notesDir);
    files::makeFolder(_attachmentsDir);
}

void NotesRepo::takeLoaded(LoadedNotes loaded)
{
    _notes = std::move(loaded.notes);
    _unreadable = std::move(loaded.unreadable);
    _written.clear();
    _initialized = true;
    _announce();
    applyFolderChanges(std::exchange(_changedBeforeLoad, {}));
}

void NotesRepo::_resolveBaseDir()
{
    if (_rootDir.isEmpty())
        _rootDir = files::defaultDataDir();
    _rootDir = QDir(_rootDir).absolutePath();
}

void NotesRepo::reload()
{
    _refuseLinkedFolders();
    _reload();
}

// A pull can put a link in place of a folder; following it would list, write and delete elsewhere.
void NotesRepo::_refuseLinkedFolders() const
{
    files::refuseLink(_notesDir);
    files::refuseLink(_attachmentsDir);
}

void NotesRepo::_reload()
{
    LoadedNotes loaded = NotesLoader::load(_notesDir);
    _notes = std::move(loaded.notes);
    _unreadable = std::move(loaded.unreadable);
    _written.clear();
    _announce();
}

void NotesRepo::followFolder()
{
    auto* watcher = new FolderWatcher(_notesDir, this);
    connect(watcher, &FolderWatcher::changed, this, &NotesRepo::applyFolderChanges);
    connect(watcher, &FolderWatcher::lost, this, [this] {
        // Runs from the event loop, which no exception may reach.
        try {
            reload();
        } catch (const OmbrelError& error) {
            qWarning("Notes folder not read again: %s", qPrintable(error.message()));
        }
    });
}

void NotesRepo::applyFolderChanges(const QStringList& names)
{
    // Files changed while the list was being read may have been read before the change.
    if (!_initialized) {
        _changedBeforeLoad += names;
        return;
    }
    QStringList present;
    QStringList gone;
    for (const QString& name : names) {
        if (!NotesLoader::isNoteFileName(name))
            continue;
        const QString path = QDir(_notesDir).filePath(name);
        const QFileInfo info(path);
        if (!info.isFile() || info.isSymLink())
            gone.append(path);
        else if (!_isAsWritten(path))
            present.append(path);
    }
    if (present.isEmpty() && gone.isEmpty())
        return;
    const LoadedNotes read = NotesLoader::readFiles(present, Timestamp::now());
    const QList<UnreadableFile> unreadableBefore = _unreadable;
    QHash<QString, NotePtr> byId;
    for (const NotePtr& note : std::as_const(_notes))
        byId.insert(note->id, note);
    QSet<QString> dropped;
    for (const UnreadableFile& file : read.unreadable) {
        _setUnreadable(file.path, file.reason);
        dropped.insert(file.path);
    }
    NoteList newestLast = read.notes;
    std::stable_sort(newestLast.begin(), newestLast.end(),
                     [](const NotePtr& a, const NotePtr& b) { return a->modifiedAt < b->modifiedAt; });
    NoteList taken;
    for (const NotePtr& note : std::as_const(newestLast)) {
        if (_takesFolderNote(note, byId))
            taken.append(note);
    }
    for (const QString& path : std::as_const(gone)) {
        if (!QFileInfo::exists(path))
            _unreadable.removeIf([&](const UnreadableFile& file) { return file.path == path; });
        dropped.insert(path);
    }
    const bool listChanged = _replaceFolderNotes(taken, dropped);
    // A file another program wrote, or a note the list no longer holds, may stand where this
    // repository wrote last.
    if (listChanged)
        _written.clear();
    if (listChanged || _unreadable != unreadableBefore)
        _announce();
}

// Whether the file holds what this repository wrote there last, and was readable when it did: the
// report of its own write, which changes nothing.
bool NotesRepo::_isAsWritten(const QString& path) const
{
    const auto written = _written.constFind(path);
    const bool unreadable
        = std::any_of(_unreadable.cbegin(), _unreadable.cend(), [&](const UnreadableFile& file) { return file.path == path; });
    return written != _written.cend() && !unreadable && written->isCurrent(path);
}

// Whether a note read from a file that changed is taken: not when it is what this repository wrote
// last, nor when another file carries its id and was modified later.
bool NotesRepo::_takesFolderNote(const NotePtr& read, QHash<QString, NotePtr>& byId)
{
    _unreadable.removeIf([&](const UnreadableFile& file) { return file.path == read->filePath; });
    const NotePtr listed = byId.value(read->id);
    if (listed && listed->filePath == read->filePath && listed->fileVersion.sameBytes(read->fileVersion))
        return false;
    const bool otherFileKept = listed && listed->filePath != read->filePath && QFileInfo::exists(listed->filePath)
        && listed->modifiedAt > read->modifiedAt;
    if (otherFileKept)
        return false;
    byId.insert(read->id, read);
    return true;
}

// One pass over the list for a whole batch, however many files a checkout replaced: the notes of
// dropped files leave, as do those a taken note replaces by file or by id; the taken notes come
// first, the newest first. Of two taken notes with one id, the later one wins.
bool NotesRepo::_replaceFolderNotes(const NoteList& takenNewestLast, const QSet<QString>& dropped)
{
    QSet<QString> paths;
    QSet<QString> ids;
    NoteList kept;
    for (auto note = takenNewestLast.crbegin(); note != takenNewestLast.crend(); ++note) {
        if (paths.contains((*note)->filePath) || ids.contains((*note)->id))
            continue;
        paths.insert((*note)->filePath);
        ids.insert((*note)->id);
        kept.prepend(*note);
    }
    const qsizetype removed = _notes.removeIf(
        [&](const NotePtr& n) { return dropped.contains(n->filePath) || paths.contains(n->filePath) || ids.contains(n->id); });
    for (const NotePtr& note : std::as_const(kept))
        _notes.prepend(note);
    return removed > 0 || !kept.isEmpty();
}

void NotesRepo::_setUnreadable(const QString& path, const QString& reason)
{
    _unreadable.removeIf([&](const UnreadableFile& file) { return file.path == path; });
    _unreadable.append({path, reason});
}

Note NotesRepo::readNoteFile(const QString& path) { return NotesLoader::readFile(path, Timestamp::now()); }

NotePtr NotesRepo::byId(const QString& id) const
{
    for (const NotePtr& note : _notes) {
        if (note->id == id)
            return note;
    }
    return nullptr;
}

// The millisecond, then a random part: two devices (or processes) that make a note in the same
// millisecond still get different ids.
QString NotesRepo::_newId() const
{
    const QString millis = QString::number(Timestamp::now().millis());
    const QString seed = millis + QString::number(QRandomGenerator::system()->generate64());
    const QByteArray digest = QCryptographicHash::hash(seed.toLatin1(), QCryptographicHash::Sha1).toHex();
    return millis.right(8) + u'-' + QString::fromLatin1(digest.left(6));
}

QString NotesRepo::safeFileName(const QString& title, const QString& id)
{
    QString name = collapseSpaces(removeUnsafeCharacters(title));
    if (name.size() > fileTitleMax)
        name = text::trimmed(QStringView(name).left(fileTitleMax)).toString();
    if (name.isEmpty())
        name = QStringLiteral("note");
    return name + fileNameSeparator + safeIdPart(id) + QStringLiteral(".md");
}

QString NotesRepo::_pathFor(const QString& title, const QString& id) const
{
    return QDir(_notesDir).filePath(safeFileName(title, id));
}

void NotesRepo::_writeToDisk(Note& note)
{
    const QByteArray bytes = fileBytes(note);
    note.fileVersion = FileVersion(files::writeAtomically(note.filePath, bytes), bytes);
    _written.insert(note.filePath, note.fileVersion);
}

NotePtr NotesRepo::create()
{
    Note draft;
    draft.title = Note::untitledTitle();
    return create(std::move(draft));
}

NotePtr NotesRepo::createConflictCopy(const Note& version, const QString& ofId)
{
    Note draft;
    draft.title = conflictCopyTitle(version.title, QDateTime::currentDateTime());
    draft.tags = version.tags;
    draft.attachments = version.attachments;
    draft.setBody(version.compactBody());
    draft.conflictOf = ofId;
    return create(std::move(draft));
}

NotePtr NotesRepo::create(Note draft)
{
    draft.createdAt = draft.modifiedAt = Timestamp::now();
    _writeUnderNewId(draft);
    auto note = std::make_shared<Note>(std::move(draft));
    _notes.prepend(note);
    _announce();
    if (onPushNote)
        onPushNote(note);
    return note;
}

void NotesRepo::_writeUnderNewId(Note& note)
{
    for (int attempt = 0;; ++attempt) {
        if (attempt == newIdAttempts)
            throw OmbrelError(QStringLiteral("Hittar inget ledigt id för en ny anteckning i %1").arg(_notesDir));
        note.id = _newId();
        note.filePath = _pathFor(note.title, note.id);
        if (_writeNew(note))
            return;
    }
}

QHash<QString, QString> NotesRepo::renewIds(const QSet<QString>& ids)
{
    QHash<QString, QString> renewed;
    for (const NotePtr& note : std::as_const(_notes)) {
        if (!ids.contains(note->id))
            continue;
        // A version another program wrote since is the one that moves.
        Note moved = _unseenVersion(*note).value_or(*note);
        const QString oldPath = moved.filePath;
        _writeUnderNewId(moved);
        _removeFile(oldPath);
        renewed.insert(note->id, moved.id);
        *note = std::move(moved);
    }
    for (const NotePtr& note : NoteList(_notes)) {
        if (renewed.contains(note->conflictOf))
            _change(
                note, *note, OnUnseen::changeNewer, [&](Note& n) { n.conflictOf = renewed.value(n.conflictOf); }, true);
    }
    if (!renewed.isEmpty())
        _announce();
    return renewed;
}

// Writes a new note's file unless its id is taken: by a note in the list, or by a file in the notes
// folder, also one that another process creates at the same moment. Each process creates its file
// before it looks for others, so of two racing for one id at least one sees the other and gives way.
bool NotesRepo::_writeNew(Note& note)
{
    const QByteArray bytes = fileBytes(note);
    files::FileStat written;
    if (byId(note.id) || !files::createAtomically(note.filePath, bytes, &written))
        return false;
    note.fileVersion = FileVersion(written, bytes);
    if (_filesCarrying(note.id).size() == 1)
        return true;
    _removeFile(note.filePath);
    return false;
}

// Every entry of the notes folder whose name ends in the id's file form.
QStringList NotesRepo::_filesCarrying(const QString& id) const
{
    const QString ending = fileNameSeparator + safeIdPart(id) + QStringLiteral(".md");
    QStringList found;
    QDirIterator entries(_notesDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.endsWith(ending))
            found.append(path);
    }
    return found;
}

// The file a note of this id was moved to by another program, when one is there.
std::optional<QString> NotesRepo::_fileOf(const QString& id) const
{
    for (const QString& path : _filesCarrying(id)) {
        try {
            if (readNoteFile(path).id == id)
                return path;
        } catch (const OmbrelError&) {
            continue;
        }
    }
    return std::nullopt;
}

// The note as its file holds it when another program wrote the file since `seen` was read or
// written; none when the file is as seen. Throws, leaving the file alone, when the file is gone,
// cannot be read, or holds another note.
std::optional<Note> NotesRepo::_unseenVersion(const Note& seen) const
{
    const bool there = files::FileStat::of(seen.filePath).has_value();
    if (seen.fileVersion.isKnown() ? seen.fileVersion.isCurrent(seen.filePath) : !there)
        return std::nullopt;
    const std::optional<QString> path = there ? seen.filePath : _fileOf(seen.id);
    if (!path)
        throw OmbrelError(QStringLiteral("%1 har tagits bort av ett annat program").arg(seen.filePath));
    Note newer = readNoteFile(*path);
    if (newer.id != seen.id)
        throw OmbrelError(QStringLiteral("%1 innehåller anteckningen %2, inte %3").arg(*path, newer.id, seen.id));
    return newer;
}

// A note never takes the place of another note's file, nor of a file that is no readable note.
void NotesRepo::_refuseForeignFile(const QString& path, const QString& id) const
{
    if (!files::FileStat::of(path))
        return;
    const Note there = readNoteFile(path);
    if (there.id != id)
        throw OmbrelError(QStringLiteral("%1 innehåller anteckningen %2, inte %3").arg(path, there.id, id));
}

void NotesRepo::save(const NotePtr& note, bool silent)
{
    _change(
        note, *note, OnUnseen::copyNewerThenReplaceIt, [](Note&) {}, silent);
}

// Makes a change to a note and writes it, checking first that the file is still the version
// `seen`; what happens otherwise is onUnseen's. A change that moves the note to another file
// writes the new file first and then removes the old one.
template<typename Change>
NotePtr NotesRepo::_change(const NotePtr& note, const Note& seen, OnUnseen onUnseen, Change change, bool silent)
{
    const std::optional<Note> newer = _unseenVersion(seen);
    NotePtr copy;
    const bool copyNewer = newer
        && (onUnseen == OnUnseen::copyNewerThenReplaceIt
            || (onUnseen == OnUnseen::copyNewerTextThenChangeIt && !sameText(*newer, seen)));
    if (copyNewer) {
        copy = createConflictCopy(*newer, seen.id);
        emit conflictCopyMade(copy);
    }
    Note changed = newer && onUnseen != OnUnseen::copyNewerThenReplaceIt ? *newer : *note;
    changed.filePath = newer ? newer->filePath : seen.filePath;
    changed.fileVersion = newer ? newer->fileVersion : seen.fileVersion;
    const QString oldPath = changed.filePath;
    change(changed);
    if (changed.filePath != oldPath)
        _refuseForeignFile(changed.filePath, changed.id);
    _saveChanged(note, std::move(changed), silent);
    if (note->filePath != oldPath)
        _removeFile(oldPath);
    return copy;
}

// Writes the changed note, and only once it is on disk puts the changes into the shared note, so
// that a failed write leaves memory as the disk is.
void NotesRepo::_saveChanged(const NotePtr& note, Note changed, bool silent)
{
    if (!silent)
        changed.modifiedAt = Timestamp::now();
    _writeToDisk(changed);
    *note = std::move(changed);
    _putFirst(note);
    _announce();
    if (!silent && onPushNote)
        onPushNote(note);
}

NotePtr NotesRepo::edit(const NotePtr& note, const QString& title, const QString& body)
{
    const QString trimmed = text::trimmed(title).toString();
    return _change(note, *note, OnUnseen::copyNewerTextThenChangeIt, [&](Note& n) {
        if (!trimmed.isEmpty() && trimmed != text::trimmed(n.title)) {
            n.title = trimmed;
            n.filePath = _pathFor(trimmed, n.id);
        }
        n.setBody(body);
    });
}

void NotesRepo::rename(const NotePtr& note, const QString& title)
{
    const QString trimmed = text::trimmed(title).toString();
    if (trimmed.isEmpty())
        return;
    _change(note, *note, OnUnseen::changeNewer, [&](Note& n) {
        n.title = trimmed;
        n.filePath = _pathFor(trimmed, n.id);
    });
}

void NotesRepo::moveToTrash(const NotePtr& note)
{
    _change(note, *note, OnUnseen::changeNewer, [](Note& n) {
        n.trashed = true;
        n.trashedAt = Timestamp::now();
        n.favorite = false;
    });
}

void NotesRepo::restoreFromTrash(const NotePtr& note)
{
    _change(note, *note, OnUnseen::changeNewer, [](Note& n) {
        n.trashed = false;
        n.trashedAt.reset();
    });
}

void NotesRepo::undoMoveToTrash(const NotePtr& note, bool favorite)
{
    _change(note, *note, OnUnseen::changeNewer, [favorite](Note& n) {
        n.trashed = false;
        n.trashedAt.reset();
        n.favorite = favorite;
    });
}

void NotesRepo::toggleFavorite(const NotePtr& note)
{
    _change(note, *note, OnUnseen::changeNewer, [](Note& n) { n.favorite = !n.favorite; });
}

void NotesRepo::addTag(const NotePtr& note, const QString& tag)
{
    _change(note, *note, OnUnseen::changeNewer, [&](Note& n) {
        if (!n.tags.contains(tag))
            n.tags = n.tags + QStringList{tag};
    });
}

void NotesRepo::removeTag(const NotePtr& note, const QString& tag)
{
    _change(note, *note, OnUnseen::changeNewer, [&](Note& n) {
        QStringList kept = n.tags;
        kept.removeAll(tag);
        n.tags = kept;
    });
}

void NotesRepo::deleteNote(const NotePtr& note)
{
    // A version written by another program since is not thrown away unseen.
    if (files::FileStat::of(note->filePath) && !note->fileVersion.isCurrent(note->filePath))
        throw OmbrelError(QStringLiteral("%1 har ändrats av ett annat program och raderas inte").arg(note->filePath));
    _removeFile(note->filePath);
    _removeFromList(note->id);
    _announce();
    if (onDeleteRemote)
        onDeleteRemote(note->id);
}

int NotesRepo::emptyTrash()
{
    NoteList trashed;
    std::copy_if(_notes.cbegin(), _notes.cend(), std::back_inserter(trashed), [](const NotePtr& n) { return n->trashed; });
    for (const NotePtr& note : trashed)
        deleteNote(note);
    return int(trashed.size());
}

QString NotesRepo::_storeImage(const QByteArray& bytes, const QString& extension)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QString::fromLatin1(digest) + u'.' + imageExtension(extension);
    const QString path = QDir(_attachmentsDir).filePath(name);
    // Of two processes storing the same image, one writes it and the other finds it there.
    if (!QFile::exists(path))
        files::createAtomically(path, bytes);
    return attachmentLinkPrefix + name;
}

QString NotesRepo::addImageToNote(const NotePtr& note, const QByteArray& bytes, const QString& extension)
{
    const QString link = _storeImage(bytes, extension);
    if (!note->attachments.contains(link)) {
        _change(note, *note, OnUnseen::changeNewer, [&](Note& n) {
            if (!n.attachments.contains(link))
                n.attachments = QStringList(n.attachments) << link;
        });
    }
    return link;
}

QString NotesRepo::addImageToNoteFromPath(const NotePtr& note, const QString& path)
{
    return addImageToNote(note, files::read(path), extensionOfFileName(path));
}

void NotesRepo::removeImageFromNote(const NotePtr& note, const QString& link)
{
    if (!note->attachments.contains(link))
        return;
    _change(note, *note, OnUnseen::changeNewer, [&](Note& n) {
        QStringList kept = n.attachments;
        kept.removeAll(link);
        n.attachments = kept;
    });
}

// The incoming note wins over the local one; a local version that another program wrote and the
// repository has not seen is kept as a conflict copy.
void NotesRepo::applyRemote(const NotePtr& note)
{
    const NotePtr local = byId(note->id);
    Note seen = local ? *local : *note;
    if (!local) {
        seen.filePath = _pathFor(note->title, note->id);
        seen.fileVersion = {};
    }
    const QString wanted = _pathFor(note->title, note->id);
    _change(
        note, seen, OnUnseen::copyNewerThenReplaceIt, [&](Note& n) { n.filePath = wanted; }, true);
}

void NotesRepo::applyRemoteDelete(const QString& id)
{
    const NotePtr local = byId(id);
    if (!local)
        return;
    _removeFile(local->filePath);
    _removeFromList(id);
    _announce();
}

// The note keeps the version it was written with: moving it to the front lets nothing go, unless
// another record claimed its id.
void NotesRepo::_putFirst(const NotePtr& note)
{
    if (_notes.removeIf([&](const NotePtr& n) { return n->id == note->id && n != note; }) > 0)
        _written.clear();
    _notes.removeOne(note);
    _notes.prepend(note);
}

void NotesRepo::_removeFromList(const QString& id)
{
    _notes.removeIf([&](const NotePtr& n) { return n->id == id; });
    _written.clear();
}

void NotesRepo::_removeFile(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw OmbrelError(QStringLiteral("Kan inte radera %1: %2").arg(path, file.errorString()));
}

void NotesRepo::_announce()
{
    QMetaObject::invokeMethod(
        this, [this, snapshot = _notes] { emit changes(snapshot); }, Qt::QueuedConnection);
}
