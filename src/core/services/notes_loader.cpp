// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes_loader.h"

#include "util/errors.h"
#include "util/files.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A note ready for the list, or the reason why the file is no readable note.
struct ReadOutcome {
    NotePtr note;
    QString reason;
};

// The note of a file whose bytes are read; throws OmbrelError.
Note noteOf(QByteArrayView bytes, const files::FileStat& stat, const QString& path, Timestamp now)
{
    const QByteArray held = QByteArray::fromRawData(bytes.data(), bytes.size());
    std::optional<Note> note = Note::fromPlainFileBytes(bytes, path, now);
    if (!note) {
        const std::optional<QString> text = files::decodeUtf8(held);
        if (!text)
            throw OmbrelError(QStringLiteral("%1 är inte UTF-8-text").arg(path));
        note = Note::fromFileString(*text, path, now);
    }
    note->fileVersion = FileVersion(stat, held);
    return *std::move(note);
}

// One note file of a load, read into the thread's buffer, which keeps its room for the next file;
// a file the buffer cannot take is read as alone, for its bytes or the reason it has none.
Note readInBuffer(const QString& path, Timestamp now)
{
    thread_local QByteArray buffer;
    files::FileStat stat;
    if (const std::optional<QByteArrayView> bytes = files::readInto(path, Note::maxFileBytes, buffer, &stat))
        return noteOf(*bytes, stat, path, now);
    return NotesLoader::readFile(path, now);
}

ReadOutcome readReady(const QString& path, Timestamp now)
{
    try {
        return {std::make_shared<Note>(readInBuffer(path, now)), {}};
    } catch (const OmbrelError& error) {
        return {nullptr, error.message()};
    }
}

// Whether a folder entry is a regular file and no link; the entry's type says so without a stat
// on most file systems.
bool isRegularFile(const dirent& entry, const QByteArray& path)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString fileName(const NotePtr& note) { return QFileInfo(note->filePath).fileName(); }

// Whether a should be taken before b when both carry one id.
bool preferred(const NotePtr& a, const NotePtr& b)
{
    if (a->modifiedAt != b->modifiedAt)
        return a->modifiedAt > b->modifiedAt;
    return fileName(a) < fileName(b);
}

// One note per id, in the order of the list; the files passed over are reported.
NoteList withUniqueIds(const NoteList& notes)
{
    QHash<QString, qsizetype> taken;
    NoteList kept;
    kept.reserve(notes.size());
    QList<NotePtr> passedOver;
    for (const NotePtr& note : notes) {
        const auto it = taken.constFind(note->id);
        if (it == taken.cend()) {
            taken.insert(note->id, kept.size());
            kept.append(note);
        } else if (preferred(note, kept[*it])) {
            passedOver.append(kept[*it]);
            kept[*it] = note;
        } else {
            passedOver.append(note);
        }
    }
    for (const NotePtr& note : passedOver) {
        qWarning("Note file skipped: %s has the id \"%s\" of a note modified later, %s", qPrintable(note->filePath),
                 qPrintable(note->id), qPrintable(kept[taken.value(note->id)]->filePath));
    }
    return kept;
}

} // namespace

LoadedNotes NotesLoader::load(const QString& notesDir)
{
    LoadedNotes loaded = readFiles(noteFilePaths(notesDir), Timestamp::now());
    loaded.notes = arranged(loaded.notes);
    return loaded;
}

QStringList NotesLoader::noteFilePaths(const QString& notesDir)
{
    QByteArray folder = QFile::encodeName(notesDir);
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return {};
    if (!folder.endsWith('/'))
        folder.append('/');
    QStringList paths;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray path = folder + entry->d_name;
        QString decoded = QFile::decodeName(path);
        if (NotesLoader::isNoteFileName(decoded) && isRegularFile(*entry, path))
            paths.append(std::move(decoded));
    }
    ::closedir(entries);
    return paths;
}

NoteList NotesLoader::arranged(const NoteList& notes)
{
    NoteList kept = withUniqueIds(notes);
    std::stable_sort(kept.begin(), kept.end(), [](const NotePtr& a, const NotePtr& b) { return a->modifiedAt > b->modifiedAt; });
    return kept;
}

LoadedNotes NotesLoader::readFiles(const QStringList& paths, Timestamp now)
{
    const QList<ReadOutcome> read
        = QtConcurrent::blockingMapped<QList<ReadOutcome>>(paths, [now](const QString& path) { return readReady(path, now); });
    LoadedNotes loaded;
    loaded.notes.reserve(read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i].note)
            loaded.notes.append(read[i].note);
        else
            loaded.unreadable.append({paths[i], read[i].reason});
    }
    return loaded;
}

bool NotesLoader::isNoteFileName(QStringView name) { return name.endsWith(u".md", Qt::CaseInsensitive); }

Note NotesLoader::readFile(const QString& path, Timestamp now)
{
    files::FileStat stat;
    const QByteArray bytes = files::read(path, Note::maxFileBytes, Note::maxFileSizeText(), &stat);
    return noteOf(bytes, stat, path, now);
}
