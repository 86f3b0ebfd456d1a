#include "folder_search.h"

#include "models/front_matter.h"
#include "services/notes_loader.h"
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

// A note file's bytes, cut where FrontMatter::split cuts its text.
struct FileParts {
    std::optional<QByteArrayView> yaml;
    QByteArrayView body;
};

FileParts partsOf(QByteArrayView bytes)
{
    // The decoder drops a byte-order mark at the start, so the text starts after it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const qsizetype start = bytes.startsWith("---\n") ? 4 : bytes.startsWith("---\r\n") ? 5 : -1;
    if (start < 0)
        return {std::nullopt, bytes};
    const qsizetype close = bytes.indexOf("\n---", start);
    if (close < 0)
        return {std::nullopt, bytes};
    const qsizetype end = (close > start && bytes[close - 1] == '\r') ? close - 1 : close;
    qsizetype rest = close + 4;
    if (rest < bytes.size() && bytes[rest] == '\r')
        ++rest;
    if (rest < bytes.size() && bytes[rest] == '\n')
        ++rest;
    return {bytes.sliced(start, end - start), bytes.sliced(rest)};
}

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
};

// The whole note read and scored, then kept without its body.
Read readWhole(const QByteArray& bytes, const QString& path, const Key* key, Timestamp now)
{
    const std::optional<QString> text = files::decodeUtf8(bytes);
    if (!text)
        return {};
    auto note = std::make_shared<Note>(Note::fromFileString(*text, path, now));
    const int score = key ? TagIndex::score(*note, key->text) : 0;
    note->body = QString();
    // Made again for the empty body, the body's search form lets go of the old one.
    note->prepareSearch();
    return {note, score};
}

// One note file for the list; none when it is no readable note, as NotesLoader reads them. A file
// whose front matter has a title and whose body is plain is read no further than its front matter.
Read readOne(const QString& path, const Key* key, Timestamp now)
{
    try {
        const QByteArray bytes = files::read(path);
        const FileParts parts = partsOf(bytes);
        QByteArray lowered;
        if (!text::toLowerUtf8(parts.body, lowered))
            return {};
        const std::optional<QString> yaml = parts.yaml ? files::decodeUtf8(parts.yaml->toByteArray()) : QString();
        if (!yaml)
            return {};
        const FrontMatter front = parts.yaml ? FrontMatter::parse(*yaml) : FrontMatter();
        if (!front.text(QStringLiteral("title")) || !isPlainBody(lowered, key))
            return readWhole(bytes, path, key, now);
        auto note = std::make_shared<Note>(Note::fromFrontMatter(front, path, now));
        const int score = key
            ? TagIndex::withBodyMatch(TagIndex::titleAndTagScore(*note, key->text.text()), contains(lowered, key->utf8))
            : 0;
        return {note, score};
    } catch (const OmbrelError&) {
        return {};
    }
}

QList<Read> readAll(const QString& notesDir, const Key* key)
{
    const Timestamp now = Timestamp::now();
    return QtConcurrent::blockingMapped<QList<Read>>(NotesLoader::noteFilePaths(notesDir),
                                                     [key, now](const QString& path) { return readOne(path, key, now); });
}

NoteList notesOf(const QList<Read>& read)
{
    NoteList notes;
    notes.reserve(read.size());
    for (const Read& one : read)
        notes.append(one.note);
    return NotesLoader::arranged(notes);
}

} // namespace

NoteList FolderSearch::notesWithoutBodies(const QString& notesDir) { return notesOf(readAll(notesDir, nullptr)); }

NoteList FolderSearch::search(const QString& notesDir, const NoteFilter& filter)
{
    const QString searchKey = TagIndex::searchKey(filter.query);
    if (searchKey.isEmpty())
        return filter.viewOf(notesWithoutBodies(notesDir));
    const Key key{SearchQuery(searchKey), searchKey.toUtf8()};
    const QList<Read> read = readAll(notesDir, &key);
    QHash<const Note*, int> scores;
    for (const Read& one : read) {
        if (one.note)
            scores.insert(one.note.get(), one.score);
    }
    const NoteList shown = filter.viewOf(notesOf(read));
    QList<SearchHit> hits;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (const int score = scores.value(shown[i].get()); score > 0)
            hits.append({i, score});
    }
    return TagIndex::ranked(shown, hits);
}
