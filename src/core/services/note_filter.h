// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"

#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

// What the dashboard shows: the trash or the live notes, narrowed to favourites, conflict copies or
// one tag, then searched.
struct NoteFilter {
    QString query;
    std::optional<QString> activeTag;
    bool favoritesOnly = false;
    bool conflictsOnly = false;
    bool showTrash = false;

    NoteList apply(const NoteList& all) const;

    // The notes of the view (trash, favourites, conflicts, tag) before the search, in the order of `all`.
    NoteList viewOf(const NoteList& all) const;
    // Whether the two show the same view; the query is left out.
    bool sameView(const NoteFilter& other) const;
};

// NoteFilter::apply for a caller that asks again and again as the query is typed: it keeps the
// view's notes while the list and the view stay, and the matches of its last queries, so that a
// query containing an earlier one (typing on) scores only that query's matches and a query asked
// before (deleting back) is answered at once. Every note that matches a query matches each part of
// it, so the results are those of NoteFilter::apply. A list from the repository is a new list
// whenever a note is added, saved or removed; notes change only through those operations.
class RememberingFilter {
public:
    NoteList apply(const NoteFilter& filter, const NoteList& all);
    // The same, or nothing when `stop` was requested before the answer was complete; a stopped
    // search is not remembered.
    std::optional<NoteList> apply(const NoteFilter& filter, const NoteList& all, std::stop_token stop);

private:
    struct Found {
        QString key;
        QList<qsizetype> matches; // positions in _kept
        NoteList ranked;
    };
    static constexpr qsizetype remembered = 8;

    void _startOver(const NoteFilter& filter, const NoteList& all);
    const Found* _narrowest(const QString& key) const;

    NoteList _all; // held, so that a changed list never shares its data with the one remembered
    NoteFilter _view;
    NoteList _kept;
    QList<Found> _found; // the oldest first
};
