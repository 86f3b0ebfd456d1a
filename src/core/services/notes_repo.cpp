#include "notes_repo.h"

#include "services/notes_loader.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString attachmentLinkPrefix = QStringLiteral("../attachments/");
constexpr qsizetype fileTitleMax = 60;
constexpr qsizetype imageExtensionMax = 5;
constexpr int newIdAttempts = 100;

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

// Ids come from files and from the backend: only what cannot leave the notes folder goes into a name.
QString safeIdPart(const QString& id)
{
    const QString cleaned = removeUnsafeCharacters(id);
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u"..")
        return QStringLiteral("note");
    return cleaned;
}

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

void NotesRepo::takeLoaded(NoteList notes)
{
    _notes = std::move(notes);
    _initialized = true;
    _announce();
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
    _notes = NotesLoader::load(_notesDir);
    _announce();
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

QString NotesRepo::_newId(int attempt) const
{
    const QString millis = QString::number(Timestamp::now().millis());
    QString seed = millis + QString::number(_notes.size());
    // Processes started in the same millisecond compute the same first id; a random part makes
    // the ids of later attempts differ.
    if (attempt > 0)
        seed += QString::number(QRandomGenerator::system()->generate64());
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
    return name + QStringLiteral(" \u2014 ") + safeIdPart(id) + QStringLiteral(".md");
}

QString NotesRepo::_pathFor(const QString& title, const QString& id) const
{
    return QDir(_notesDir).filePath(safeFileName(title, id));
}

void NotesRepo::_writeToDisk(const Note& note) { files::writeAtomically(note.filePath, note.toFileString().toUtf8()); }

NotePtr NotesRepo::create()
{
    Note draft;
    draft.title = QStringLiteral("Untitled");
    return create(std::move(draft));
}

NotePtr NotesRepo::create(Note draft)
{
    draft.createdAt = draft.modifiedAt = Timestamp::now();
    for (int attempt = 0;; ++attempt) {
        if (attempt == newIdAttempts)
            throw OmbrelError(QStringLiteral("Hittar inget ledigt id för en ny anteckning i %1").arg(_notesDir));
        draft.id = _newId(attempt);
        draft.filePath = _pathFor(draft.title, draft.id);
        if (_writeNew(draft))
            break;
    }
    auto note = std::make_shared<Note>(std::move(draft));
    _notes.prepend(note);
    _announce();
    if (onPushNote)
        onPushNote(note);
    return note;
}

// Writes a new note's file unless its id is taken: by a note in the list, or by a file in the notes
// folder, also one that another process creates at the same moment. Each process creates its file
// before it looks for others, so of two racing for one id at least one sees the other and gives way.
bool NotesRepo::_writeNew(const Note& note)
{
    if (byId(note.id) || !files::createAtomically(note.filePath, note.toFileString().toUtf8()))
        return false;
    if (_filesCarrying(note.id) == 1)
        return true;
    _removeFile(note.filePath);
    return false;
}

qsizetype NotesRepo::_filesCarrying(const QString& id) const
{
    const QString pattern = QStringLiteral("* \u2014 %1.md").arg(safeIdPart(id));
    return QDir(_notesDir).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
}

void NotesRepo::save(const NotePtr& note, bool silent) { _saveChanged(note, *note, silent); }

// Writes the changed note, and only once it is on disk puts the changes into the shared note, so
// that a failed write leaves memory as the disk is. A file moved for the change (from movedFrom)
// goes back when the write fails.
void NotesRepo::_saveChanged(const NotePtr& note, Note changed, bool silent, const QString& movedFrom)
{
    if (!silent)
        changed.modifiedAt = Timestamp::now();
    try {
        _writeToDisk(changed);
    } catch (const OmbrelError&) {
        if (!movedFrom.isEmpty())
            files::tryMove(changed.filePath, movedFrom);
        throw;
    }
    *note = std::move(changed);
    _putFirst(note);
    _announce();
    if (!silent && onPushNote)
        onPushNote(note);
}

void NotesRepo::rename(const NotePtr& note, const QString& title)
{
    const QString trimmed = text::trimmed(title).toString();
    if (trimmed.isEmpty())
        return;
    Note changed = *note;
    changed.title = trimmed;
    changed.filePath = _pathFor(trimmed, note->id);
    const bool moving = changed.filePath != note->filePath && QFile::exists(note->filePath);
    if (moving)
        files::move(note->filePath, changed.filePath);
    _saveChanged(note, std::move(changed), false, moving ? note->filePath : QString());
}

void NotesRepo::moveToTrash(const NotePtr& note)
{
    Note changed = *note;
    changed.trashed = true;
    changed.trashedAt = Timestamp::now();
    changed.favorite = false;
    _saveChanged(note, std::move(changed), false);
}

void NotesRepo::restoreFromTrash(const NotePtr& note)
{
    Note changed = *note;
    changed.trashed = false;
    changed.trashedAt.reset();
    _saveChanged(note, std::move(changed), false);
}

void NotesRepo::toggleFavorite(const NotePtr& note)
{
    Note changed = *note;
    changed.favorite = !changed.favorite;
    _saveChanged(note, std::move(changed), false);
}

void NotesRepo::deleteNote(const NotePtr& note)
{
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
        Note changed = *note;
        changed.attachments = QStringList(note->attachments) << link;
        _saveChanged(note, std::move(changed), false);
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
    Note changed = *note;
    changed.attachments.removeAll(link);
    _saveChanged(note, std::move(changed), false);
}

void NotesRepo::applyRemote(const NotePtr& note)
{
    const NotePtr local = byId(note->id);
    Note changed = *note;
    changed.filePath = _pathFor(note->title, note->id);
    const QString oldPath = local ? local->filePath : changed.filePath;
    const bool moving = changed.filePath != oldPath && QFile::exists(oldPath);
    const bool moved = moving && files::tryMove(oldPath, changed.filePath);
    _saveChanged(note, std::move(changed), true, moved ? oldPath : QString());
    // A failed move must not leave a second file with this id for the next load to find.
    if (moving && !moved)
        _removeFile(oldPath);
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

void NotesRepo::_putFirst(const NotePtr& note)
{
    _removeFromList(note->id);
    _notes.prepend(note);
}

void NotesRepo::_removeFromList(const QString& id)
{
    _notes.removeIf([&](const NotePtr& n) { return n->id == id; });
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
