// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_search.h"

#include "models/front_matter.h"
#include "services/tag_index.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/search_text.h"
#include "util/text.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <cstring>

namespace {

// The key of a search in the two forms it is compared in.
struct Key {
    SearchQuery text;
    QByteArray utf8;
};

bool contains(QByteArrayView haystack, QByteArrayView needle)
{
    return memmem(haystack.data(), size_t(haystack.size()), needle.data(), size_t(needle.size())) != nullptr;
}

// Whether reading the body leaves it as it stands in the file but for the blanks at its start, so
// that it gives the note no tags, no images and no title, and holds the key exactly when its bytes
// do: no image link, no inline tag, and no run of blank lines shrunk where the key holds one.
bool isPlainBody(QByteArrayView lowered, const Key* key)
{
    if (contains(lowered, "!["))
        return false;
    if (key && key->utf8.contains("\n\n") && contains(lowered, "\n\n\n"))
        return false;
    for (qsizetype i = lowered.indexOf('#'); i >= 0 && i + 1 < lowered.size(); i = lowered.indexOf('#', i + 1)) {
        if (lowered[i + 1] >= 'a' && lowered[i + 1] <= 'z')
            return false;
    }
    return true;
}

struct Read {
    NotePtr note;
    int score = 0;
    QString reason; // why the file is no readable note
};

// The note scored and kept without its body.
Read scored(Note note, const Key* key)
{
    auto kept = std::make_shared<Note>(std::move(note));
    const int score = key ? TagIndex::score(*kept, key->text) : 0;
    kept->setBody(QString());
    return {kept, score, {}};
}

// The file read as NotesLoader reads it, for its note or for the reason it is none.
Read readAsLoaded(const QString& path, const Key* key, Timestamp now)
{
    try {
        return scored(NotesLoader::readFile(path, now), key);
    } catch (const OmbrelError& error) {
        return {nullptr, 0, error.message()};
    }
}

// The whole note read from bytes already in memory; a file that fails is read again as the
// loader reads it, for the loader's reason.
Read readWhole(const QByteArray& bytes, const QString& path, const Key* key, Timestamp now)
{
    try {
        if (const std::optional<QString> text = files::decodeUtf8(bytes))
            return scored(Note::fromFileString(*text, path, now), key);
    } catch (const OmbrelError&) {
    }
    return readAsLoaded(path, key, now);
}

// One note file for the list, as NotesLoader reads it. A file whose front matter has a title and
// whose body is plain is read no further than its front matter.
Read readOne(const QString& path, const Key* key, Timestamp now)
{
    try {
        const QByteArray bytes = files::read(path, Note::maxFileBytes, Note::maxFileSizeText());
        const FrontMatter::ByteSplit parts = FrontMatter::splitBytes(bytes);
        QByteArray lowered;
        const std::optional<QString> yaml = parts.yaml ? files::decodeUtf8(parts.yaml->toByteArray()) : QString();
        if (!yaml || !text::toLowerUtf8(parts.body, lowered))
            return readAsLoaded(path, key, now);
        const FrontMatter front = parts.yaml ? FrontMatter::parse(*yaml) : FrontMatter();
        if (!front.text(QStringLiteral("title")) || !isPlainBody(lowered, key))
            return readWhole(bytes, path, key, now);
        auto note = std::make_shared<Note>(Note::fromFrontMatter(front, path, now));
        const int score = key
            ? TagIndex::withBodyMatch(TagIndex::titleAndTagScore(*note, key->text.text()), contains(lowered, key->utf8))
            : 0;
        return {note, score, {}};
    } catch (const OmbrelError&) {
        return readAsLoaded(path, key, now);
    }
}

// Every note file of the folder read, in the order of the listing.
QList<Read> readAll(const QStringList& paths, const Key* key)
{
    const Timestamp now = Timestamp::now();
    return QtConcurrent::blockingMapped<QList<Read>>(paths, [key, now](const QString& path) { return readOne(path, key, now); });
}

LoadedNotes loadedOf(const QStringList& paths, const QList<Read>& read)
{
    LoadedNotes loaded;
    loaded.notes.reserve(read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i].note)
            loaded.notes.append(read[i].note);
        else
            loaded.unreadable.append({paths[i], read[i].reason});
    }
    loaded.notes = NotesLoader::arranged(loaded.notes);
    return loaded;
}

} // namespace

LoadedNotes FolderSearch::notesWithoutBodies(const QString& notesDir)
{
    const QStringList paths = NotesLoader::noteFilePaths(notesDir);
    return loadedOf(paths, readAll(paths, nullptr));
}

LoadedNotes FolderSearch::search(const QString& notesDir, const NoteFilter& filter)
{
    const QString searchKey = TagIndex::searchKey(filter.query);
    if (searchKey.isEmpty()) {
        LoadedNotes loaded = notesWithoutBodies(notesDir);
        loaded.notes = filter.viewOf(loaded.notes);
        return loaded;
    }
    const Key key{SearchQuery(searchKey), searchKey.toUtf8()};
    const QStringList paths = NotesLoader::noteFilePaths(notesDir);
    const QList<Read> read = readAll(paths, &key);
    QHash<const Note*, int> scores;
    for (const Read& one : read) {
        if (one.note)
            scores.insert(one.note.get(), one.score);
    }
    LoadedNotes loaded = loadedOf(paths, read);
    const NoteList shown = filter.viewOf(loaded.notes);
    QList<SearchHit> hits;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (const int score = scores.value(shown[i].get()); score > 0)
            hits.append({i, score});
    }
    loaded.notes = TagIndex::ranked(shown, hits);
    return loaded;
}
