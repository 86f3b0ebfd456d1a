// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag_index.h"

#include "util/text.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// An exact title scores 1000, a title that starts with the key 600, one that contains it 300, and
// any other 0. For example, key "sk" against title "skog" gives 600.
int titleScore(const QString& lowerTitle, const QString& q)
{
    if (lowerTitle == q)
        return 1000;
    if (lowerTitle.startsWith(q))
        return 600;
    if (text::has(lowerTitle, q))
        return 300;
    return 0;
}

// Tags can only raise the title's score. A tag equal to the key lifts it to 700, and a tag
// containing the key lifts it to 200. So title 300 with an exact tag becomes 700, while title 1000
// stays 1000.
int withTags(int score, const QStringList& lowerTags, const QString& q)
{
    for (const QString& tag : lowerTags) {
        if (tag == q)
            score = std::max(score, 700);
        else if (text::has(tag, q))
            score = std::max(score, 200);
    }
    return score;
}

// The score of every note at the given positions; a long list is scored on all cores, each note by
// one thread. A chunk begun after `stop` is requested is left unscored.
QList<int> scoresOf(const NoteList& notes, const QList<qsizetype>& positions, const SearchQuery& q, std::stop_token stop)
{
    // Positions are cut into chunks of 512. For 1300 positions the chunks start at 0, 512 and
    // 1024, and the last one ends at 1300.
    constexpr qsizetype chunkSize = 512;
    QList<int> scores(positions.size());
    QList<qsizetype> chunkStarts;
    for (qsizetype start = 0; start < positions.size(); start += chunkSize)
        chunkStarts.append(start);
    // Each chunk writes only its own slots of `scores`, so chunks running in parallel never write
    // the same element. A chunk skipped after a stop keeps the zeros the list was built with, so
    // hits drops those notes as non-matches.
    const auto scoreChunk = [&](qsizetype start) {
        if (stop.stop_requested())
            return;
        const qsizetype end = std::min(start + chunkSize, positions.size());
        for (qsizetype i = start; i < end; ++i)
            scores[i] = TagIndex::score(*notes[positions[i]], q);
    };
    // A single chunk is scored on the calling thread. More chunks go to QtConcurrent's pool, and
    // blockingMap returns only when all of them are done.
    if (chunkStarts.size() > 1)
        QtConcurrent::blockingMap(chunkStarts, scoreChunk);
    else
        std::for_each(chunkStarts.cbegin(), chunkStarts.cend(), scoreChunk);
    return scores;
}

QList<qsizetype> everyPosition(qsizetype count)
{
    QList<qsizetype> positions(count);
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return positions;
}

} // namespace

// Groups notes by exact tag text, so case matters. Entries keep the order in which each tag first
// appears, and `position` maps a tag to its index in _byTag. A note listing one tag twice is added
// to that entry twice.
void TagIndex::rebuild(const NoteList& notes)
{
    _byTag.clear();
    QHash<QString, qsizetype> position;
    for (const NotePtr& note : notes) {
        for (const QString& tag : note->tags) {
            auto it = position.constFind(tag);
            if (it == position.cend()) {
                it = position.insert(tag, _byTag.size());
                _byTag.append({tag, {}});
            }
            _byTag[*it].notes.append(note);
        }
    }
}

QList<TagSummary> TagIndex::summaries() const
{
    struct Row {
        TagSummary summary;
        QString lower;
    };
    QList<Row> rows;
    rows.reserve(_byTag.size());
    for (const Entry& entry : _byTag)
        rows.append({{entry.tag, int(entry.notes.size())}, entry.tag.toLower()});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.summary.count != b.summary.count)
            return a.summary.count > b.summary.count;
        // Tags with equal counts are compared by UTF-16 unit, not by locale, so "ä" (U+00E4) sorts
        // before "å" (U+00E5).
        return QStringView(a.lower).compare(QStringView(b.lower), Qt::CaseSensitive) < 0;
    });
    QList<TagSummary> result;
    result.reserve(rows.size());
    for (const Row& row : rows)
        result.append(row.summary);
    return result;
}

NoteList TagIndex::search(const NoteList& notes, const QString& query)
{
    const QString key = searchKey(query);
    // A blank key returns the very list it was given, with no scoring.
    if (key.isEmpty())
        return notes;
    return ranked(notes, hits(notes, key));
}

QString TagIndex::searchKey(const QString& query) { return text::toLower(text::trimmed(query)); }

QList<SearchHit> TagIndex::hits(const NoteList& notes, const QString& key, const QList<qsizetype>* among, std::stop_token stop)
{
    const SearchQuery q(key);
    // Without `among`, every position from 0 to the list's size minus one is scored.
    const QList<qsizetype> positions = among ? *among : everyPosition(notes.size());
    const QList<int> scores = scoresOf(notes, positions, q, stop);
    QList<SearchHit> found;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        // Zero means no match. The hits that are kept stay in the order of `positions`.
        if (scores[i] > 0)
            found.append({positions[i], scores[i]});
    }
    return found;
}

// All comparisons are on lower-cased texts, the query matched as one whole substring.
int TagIndex::score(const Note& note, const SearchQuery& key)
{
    return withBodyMatch(titleAndTagScore(note, key.text()), lowerCaseContains(note.compactBody(), key));
}

int TagIndex::titleAndTagScore(const Note& note, const QString& key)
{
    return withTags(titleScore(note.lowerTitle(), key), note.lowerTags(), key);
}

int TagIndex::withBodyMatch(int score, bool bodyContainsKey)
{
    if (!bodyContainsKey)
        return score;
    // A body match alone gives 100; on top of a title or tag match it adds 50. For example, a
    // title prefix (600) plus a body match gives 650, still below an exact tag (700).
    return score == 0 ? 100 : score + 50;
}

NoteList TagIndex::ranked(const NoteList& notes, const QList<SearchHit>& hits)
{
    // Each note's time is read once, not at every comparison.
    struct Ranked {
        int score;
        qint64 modified;
        qsizetype position;
    };
    std::vector<Ranked> order;
    order.reserve(size_t(hits.size()));
    for (const SearchHit& hit : hits)
        order.push_back({hit.score, notes[hit.position]->modifiedAt.micros(), hit.position});
    // The sort is stable, so hits with equal score and time keep their order in the list searched.
    std::stable_sort(order.begin(), order.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.modified > b.modified;
    });
    NoteList result;
    result.reserve(hits.size());
    for (const Ranked& hit : order)
        result.append(notes[hit.position]);
    return result;
}
