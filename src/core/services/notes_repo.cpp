#include "notes_repo.h"

#include "util/errors.h"
#include "util/files.h"
#include "util/text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentMap>

namespace {

const QString attachmentLinkPrefix = QStringLiteral("../attachments/");
constexpr qsizetype fileTitleMax = 60;
constexpr qsizetype imageExtensionMax = 5;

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

// A file that cannot be read as a note is passed over without a word.
std::optional<Note> readNoteOrNothing(const QString& path)
{
    try {
        return NotesRepo::readNoteFile(path);
    } catch (const OmbrelError&) {
        return std::nullopt;
    }
}

} // namespace

NotesRepo::NotesRepo(QString rootDir, QObject* parent) : QObject(parent), _rootDir(std::move(rootDir)) {}

void NotesRepo::init()
{
    if (_initialized)
        return;
    _resolveBaseDir();
    _notesDir = QDir(_rootDir).filePath(QStringLiteral("notes"));
    _attachmentsDir = QDir(_rootDir).filePath(QStringLiteral("attachments"));
    files::makeFolder(_notesDir);
    files::makeFolder(_attachmentsDir);
    _reload();
    _initialized = true;
}

void NotesRepo::_resolveBaseDir()
{
    if (_rootDir.isEmpty())
        _rootDir = files::defaultDataDir();
    _rootDir = QDir(_rootDir).absolutePath();
}

void NotesRepo::_reload()
{
    _notes.clear();
    QDir dir(_notesDir);
    if (!dir.exists()) {
        _announce();
        return;
    }
    QStringList paths;
    QDirIterator entries(_notesDir, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.toLower().endsWith(u".md") && entries.fileInfo().isFile())
            paths.append(path);
    }
    // Reading and parsing are independent per file, so they use every core.
    for (std::optional<Note>& note : QtConcurrent::blockingMapped<QList<std::optional<Note>>>(paths, readNoteOrNothing)) {
        if (note)
            _notes.append(std::make_shared<Note>(std::move(*note)));
    }
    std::stable_sort(_notes.begin(), _notes.end(),
                     [](const NotePtr& a, const NotePtr& b) { return a->modifiedAt > b->modifiedAt; });
    _announce();
}

Note NotesRepo::readNoteFile(const QString& path)
{
    const std::optional<QString> text = files::decodeUtf8(files::read(path));
    if (!text)
        throw OmbrelError(QStringLiteral("%1 is not UTF-8 text").arg(path));
    return Note::fromFileString(*text, path);
}

NotePtr NotesRepo::byId(const QString& id) const
{
    for (const NotePtr& note : _notes) {
        if (note->id == id)
            return note;
    }
    return nullptr;
}

QString NotesRepo::_newId() const
{
    const QString millis = QString::number(Timestamp::now().millis());
    const QString count = QString::number(_notes.size());
    const QByteArray digest = QCryptographicHash::hash((millis + count).toLatin1(), QCryptographicHash::Sha1).toHex();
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
    auto note = std::make_shared<Note>();
    note->id = _newId();
    note->title = QStringLiteral("Untitled");
    note->filePath = _pathFor(note->title, note->id);
    note->createdAt = note->modifiedAt = Timestamp::now();
    _writeToDisk(*note);
    _notes.prepend(note);
    _announce();
    if (onPushNote)
        onPushNote(note);
    return note;
}

void NotesRepo::save(const NotePtr& note, bool silent)
{
    if (!silent)
        note->modifiedAt = Timestamp::now();
    _writeToDisk(*note);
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
    note->title = trimmed;
    const QString wanted = _pathFor(trimmed, note->id);
    if (wanted != note->filePath) {
        if (QFile::exists(note->filePath))
            files::move(note->filePath, wanted);
        note->filePath = wanted;
    }
    save(note);
}

void NotesRepo::moveToTrash(const NotePtr& note)
{
    note->trashed = true;
    note->trashedAt = Timestamp::now();
    note->favorite = false;
    save(note);
}

void NotesRepo::restoreFromTrash(const NotePtr& note)
{
    note->trashed = false;
    note->trashedAt.reset();
    save(note);
}

void NotesRepo::toggleFavorite(const NotePtr& note)
{
    note->favorite = !note->favorite;
    save(note);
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
    if (!QFile::exists(path))
        files::writeAtomically(path, bytes);
    return attachmentLinkPrefix + name;
}

QString NotesRepo::addImageToNote(const NotePtr& note, const QByteArray& bytes, const QString& extension)
{
    const QString link = _storeImage(bytes, extension);
    if (!note->attachments.contains(link)) {
        note->attachments = QStringList(note->attachments) << link;
        save(note);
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
    QStringList kept = note->attachments;
    kept.removeAll(link);
    note->attachments = kept;
    save(note);
}

void NotesRepo::applyRemote(const NotePtr& note)
{
    const NotePtr local = byId(note->id);
    if (!local) {
        note->filePath = _pathFor(note->title, note->id);
        save(note, true);
        return;
    }
    const QString oldPath = local->filePath;
    const QString wanted = _pathFor(note->title, note->id);
    const bool moveFailed = wanted != oldPath && QFile::exists(oldPath) && !files::tryMove(oldPath, wanted);
    note->filePath = wanted;
    save(note, true);
    // A failed move must not leave a second file with this id for the next load to find.
    if (moveFailed)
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
    if (QFile::exists(path) && !QFile::remove(path))
        throw OmbrelError(QStringLiteral("Cannot delete %1").arg(path));
}

void NotesRepo::_announce()
{
    QMetaObject::invokeMethod(
        this, [this, snapshot = _notes] { emit changes(snapshot); }, Qt::QueuedConnection);
}
