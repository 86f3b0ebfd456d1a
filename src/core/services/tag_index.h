// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"
#include "util/search_text.h"

#include <QList>
#include <QString>

#include <stop_token>

// A note that matched a search: its position in the list searched and its score.
struct SearchHit {
    qsizetype position;
    int score;
};

struct TagSummary {
    QString tag;
    int count = 0;
    bool operator==(const TagSummary&) const = default;
};

// Which tags exist and how many notes carry each, and the scored search over notes.
class TagIndex {
public:
    void rebuild(const NoteList& notes);

    // Most used first; equal counts alphabetically without regard to case.
    QList<TagSummary> summaries() const;

    // The notes that match the query as one substring, best score first, newest first among
    // equals; a blank query returns the notes unchanged.
    static NoteList search(const NoteList& notes, const QString& query);

    // The two halves of search, for callers that narrow one search down to the next. searchKey is
    // the query as search compares it (trimmed, lower-cased); hits scores the notes at `among`
    // (ascending positions, or every note when null) against a key that is not empty, and keeps
    // those that match, in the order of the list; ranked orders them as search does. Once `stop` is
    // requested, hits scores no more notes and its answer is incomplete: the caller asks the token.
    static QString searchKey(const QString& query);
    static QList<SearchHit> hits(const NoteList& notes, const QString& key, const QList<qsizetype>* among = nullptr,
                                 std::stop_token stop = {});
    static NoteList ranked(const NoteList& notes, const QList<SearchHit>& hits);
    // One note's score against a key made by searchKey; 0 when it does not match. Its two halves:
    // the score of the title and the tags, and that score raised by a body that contains the key.
    static int score(const Note& note, const SearchQuery& key);
    static int titleAndTagScore(const Note& note, const QString& key);
    static int withBodyMatch(int score, bool bodyContainsKey);

private:
    struct Entry {
        QString tag;
        NoteList notes;
    };
    QList<Entry> _byTag;
};
