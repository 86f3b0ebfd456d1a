// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes_loader.h"

#include "util/errors.h"
#include "util/files.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// A note ready for the list, or the reason why the file is no readable note.
struct ReadOutcome {
    NotePtr note;
    QString reason;
};

ReadOutcome readReady(const QString& path, Timestamp now)
{
    try {
        return {std::make_shared<Note>(NotesLoader::readFile(path, now)), {}};
    } catch (const OmbrelError& error) {
        return {nullptr, error.message()};
    }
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
    QStringList paths;
    QDirIterator entries(notesDir, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (NotesLoader::isNoteFileName(path) && entries.fileInfo().isFile())
            paths.append(path);
    }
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
    std::optional<Note> note = Note::fromPlainFileBytes(bytes, path, now);
    if (!note) {
        const std::optional<QString> text = files::decodeUtf8(bytes);
        if (!text)
            throw OmbrelError(QStringLiteral("%1 är inte UTF-8-text").arg(path));
        note = Note::fromFileString(*text, path, now);
    }
    note->fileVersion = FileVersion(stat, bytes);
    return *std::move(note);
}
