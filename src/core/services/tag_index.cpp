#include "tag_index.h"

#include "util/text.h"

#include <QHash>

#include <algorithm>

namespace {

struct Hit {
    NotePtr note;
    int score;
};

int titleScore(const QString& title, const QString& q)
{
    const QString lower = title.toLower();
    if (lower == q)
        return 1000;
    if (lower.startsWith(q))
        return 600;
    if (lower.contains(q))
        return 300;
    return 0;
}

int withTags(int score, const QStringList& tags, const QString& q)
{
    for (const QString& tag : tags) {
        const QString lower = tag.toLower();
        if (lower == q)
            score = std::max(score, 700);
        else if (lower.contains(q))
            score = std::max(score, 200);
    }
    return score;
}

int withBody(int score, const Note& note, const QString& q)
{
    if (!note.lowerBody().contains(q))
        return score;
    return score == 0 ? 100 : score + 50;
}

int scoreOf(const Note& note, const QString& q)
{
    return withBody(withTags(titleScore(note.title, q), note.tags, q), note, q);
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
    const QString q = text::trimmed(query).toString().toLower();
    if (q.isEmpty())
        return notes;
    QList<Hit> hits;
    for (const NotePtr& note : notes) {
        if (const int score = scoreOf(*note, q); score > 0)
            hits.append({note, score});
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
