#include "tag_index.h"

#include "util/text.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace {

struct Hit {
    NotePtr note;
    int score;
};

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

int withBody(int score, const SearchText& lowerBody, const SearchQuery& q)
{
    if (!lowerBody.contains(q))
        return score;
    return score == 0 ? 100 : score + 50;
}

// All comparisons are on lower-cased texts, the query matched as one whole substring.
int scoreOf(const Note& note, const SearchQuery& q)
{
    return withBody(withTags(titleScore(note.lowerTitle(), q.text()), note.lowerTags(), q.text()), note.lowerBody(), q);
}

// Every note's score; a large list is scored on all cores, each note by one thread.
QList<int> scoresOf(const NoteList& notes, const SearchQuery& q)
{
    constexpr qsizetype chunkSize = 512;
    QList<int> scores(notes.size());
    QList<qsizetype> chunkStarts;
    for (qsizetype start = 0; start < notes.size(); start += chunkSize)
        chunkStarts.append(start);
    const auto scoreChunk = [&](qsizetype start) {
        const qsizetype end = std::min(start + chunkSize, notes.size());
        for (qsizetype i = start; i < end; ++i)
            scores[i] = scoreOf(*notes[i], q);
    };
    if (chunkStarts.size() > 1)
        QtConcurrent::blockingMap(chunkStarts, scoreChunk);
    else
        std::for_each(chunkStarts.cbegin(), chunkStarts.cend(), scoreChunk);
    return scores;
}

} // namespace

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
    const SearchQuery q(text::toLower(text::trimmed(query)));
    if (q.isEmpty())
        return notes;
    const QList<int> scores = scoresOf(notes, q);
    QList<Hit> hits;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (scores[i] > 0)
            hits.append({notes[i], scores[i]});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.note->modifiedAt > b.note->modifiedAt;
    });
    NoteList result;
    result.reserve(hits.size());
    for (const Hit& hit : hits)
        result.append(hit.note);
    return result;
}
