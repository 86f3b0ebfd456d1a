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

#include <algorithm>
#include <cstring>

namespace {

// The key of a search in the two forms it is compared in.
struct Key {
    SearchQuery text;
    QByteArray utf8;
    bool ascii = false;
};

bool contains(QByteArrayView haystack, QByteArrayView needle)
{
    return memmem(haystack.data(), size_t(haystack.size()), needle.data(), size_t(needle.size())) != nullptr;
}

// Whether the bytes hold the two bytes in a row: the vectorised search for the first, and a look
// at the next wherever it stands; faster than memmem for a pair that seldom occurs.
bool containsPair(QByteArrayView bytes, char first, char second)
{
    for (qsizetype i = bytes.indexOf(first); i >= 0 && i + 1 < bytes.size(); i = bytes.indexOf(first, i + 1)) {
        if (bytes[i + 1] == second)
            return true;
    }
    return false;
}

// Whether reading the body leaves it as it stands in the file but for the blanks at its start, so
// that it gives the note no tags, no images and no title, and holds the key exactly when its bytes
// do once lower-cased: no image link, no inline tag (a hash before a letter in either case, or
// before a character that lower-cases to one), and no run of blank lines shrunk where the key
// holds one.
bool isPlainBody(QByteArrayView body, const Key* key)
{
    if (containsPair(body, '!', '['))
        return false;
    if (key && key->utf8.contains("\n\n") && contains(body, "\n\n\n"))
        return false;
    for (qsizetype i = body.indexOf('#'); i >= 0 && i + 1 < body.size(); i = body.indexOf('#', i + 1)) {
        const char next = body[i + 1];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || text::lowersIntoAscii(body.sliced(i + 1)))
            return false;
    }
    return true;
}

// Whether the lower-cased body holds the key. An ASCII key is looked for in the bytes as they
// stand, so most bodies are never lower-cased.
bool bodyHolds(QByteArrayView body, const Key& key)
{
    if (key.ascii) {
        if (const std::optional<bool> holds = text::lowerHoldsAscii(body, key.utf8))
            return *holds;
    }
    thread_local QByteArray lowered;
    if (!text::toLowerUtf8(body, lowered))
        throw OmbrelError(QStringLiteral("Texten är inte UTF-8"));
    return contains(lowered, key.utf8);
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
Read readWhole(QByteArrayView bytes, const QString& path, const Key* key, Timestamp now)
{
    try {
        if (const std::optional<QString> text = files::decodeUtf8(QByteArray::fromRawData(bytes.data(), bytes.size())))
            return scored(Note::fromFileString(*text, path, now), key);
    } catch (const OmbrelError&) {
    }
    return readAsLoaded(path, key, now);
}

// One note file for the list, as NotesLoader reads it. A file whose front matter has a title and
// whose body is plain is read no further than its front matter, and its body is looked for the key
// in its bytes.
Read readOne(const QString& path, const Key* key, Timestamp now)
{
    thread_local QByteArray buffer;
    try {
        const std::optional<QByteArrayView> bytes = files::readInto(path, Note::maxFileBytes, buffer);
        if (!bytes)
            return readAsLoaded(path, key, now);
        const FrontMatter::ByteSplit parts = FrontMatter::splitBytes(*bytes);
        const std::optional<QString> yaml
            = parts.yaml ? files::decodeUtf8(QByteArray::fromRawData(parts.yaml->data(), parts.yaml->size())) : QString();
        if (!yaml || !text::isUtf8(parts.body))
            return readAsLoaded(path, key, now);
        const FrontMatter front = parts.yaml ? FrontMatter::parse(*yaml) : FrontMatter();
        if (!front.text(QStringLiteral("title")) || !isPlainBody(parts.body, key))
            return readWhole(*bytes, path, key, now);
        auto note = std::make_shared<Note>(Note::fromFrontMatter(front, path, now));
        const int score
            = key ? TagIndex::withBodyMatch(TagIndex::titleAndTagScore(*note, key->text.text()), bodyHolds(parts.body, *key)) : 0;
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
    const QByteArray utf8 = searchKey.toUtf8();
    const bool ascii = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; });
    const Key key{SearchQuery(searchKey), utf8, ascii};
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
