#include "notes_loader.h"

#include "util/errors.h"
#include "util/files.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

namespace {

QStringList noteFilePaths(const QString& notesDir)
{
    QStringList paths;
    QDirIterator entries(notesDir, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.endsWith(u".md", Qt::CaseInsensitive) && entries.fileInfo().isFile())
            paths.append(path);
    }
    return paths;
}

// A note ready for the list, its search forms made; none when the file is no readable note.
NotePtr readReady(const QString& path, Timestamp now)
{
    try {
        auto note = std::make_shared<Note>(NotesLoader::readFile(path, now));
        note->prepareSearch();
        return note;
    } catch (const OmbrelError&) {
        return nullptr;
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

NoteList NotesLoader::load(const QString& notesDir)
{
    const Timestamp now = Timestamp::now();
    const QList<NotePtr> read = QtConcurrent::blockingMapped<QList<NotePtr>>(
        noteFilePaths(notesDir), [now](const QString& path) { return readReady(path, now); });
    NoteList notes;
    notes.reserve(read.size());
    std::copy_if(read.cbegin(), read.cend(), std::back_inserter(notes), [](const NotePtr& note) { return note != nullptr; });
    notes = withUniqueIds(notes);
    std::stable_sort(notes.begin(), notes.end(),
                     [](const NotePtr& a, const NotePtr& b) { return a->modifiedAt > b->modifiedAt; });
    return notes;
}

Note NotesLoader::readFile(const QString& path, Timestamp now)
{
    const std::optional<QString> text = files::decodeUtf8(files::read(path));
    if (!text)
        throw OmbrelError(QStringLiteral("%1 är inte UTF-8-text").arg(path));
    return Note::fromFileString(*text, path, now);
}
