// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "note_filter.h"

#include "services/tag_index.h"
#include "util/text.h"

NoteList NoteFilter::apply(const NoteList& all) const { return TagIndex::search(viewOf(all), query); }

NoteList NoteFilter::viewOf(const NoteList& all) const
{
    NoteList kept;
    kept.reserve(all.size());
    for (const NotePtr& note : all) {
        if (note->trashed != showTrash)
            continue;
        if (favoritesOnly && !note->favorite)
            continue;
        if (conflictsOnly && note->conflictOf.isEmpty())
            continue;
        if (activeTag && !note->tags.contains(*activeTag))
            continue;
        kept.append(note);
    }
    return kept;
}

bool NoteFilter::sameView(const NoteFilter& other) const
{
    return activeTag == other.activeTag && favoritesOnly == other.favoritesOnly && conflictsOnly == other.conflictsOnly
        && showTrash == other.showTrash;
}

NoteList RememberingFilter::apply(const NoteFilter& filter, const NoteList& all) { return *apply(filter, all, {}); }

std::optional<NoteList> RememberingFilter::apply(const NoteFilter& filter, const NoteList& all, std::stop_token stop)
{
    if (!_all.isSharedWith(all) || _all.size() != all.size() || !_view.sameView(filter))
        _startOver(filter, all);
    const QString key = TagIndex::searchKey(filter.query);
    if (key.isEmpty())
        return _kept;
    const Found* narrowest = _narrowest(key);
    if (narrowest && narrowest->key == key)
        return narrowest->ranked;
    Found found{key, {}, {}};
    const QList<SearchHit> hits = TagIndex::hits(_kept, key, narrowest ? &narrowest->matches : nullptr, stop);
    if (stop.stop_requested())
        return std::nullopt;
    found.matches.reserve(hits.size());
    for (const SearchHit& hit : hits)
        found.matches.append(hit.position);
    found.ranked = TagIndex::ranked(_kept, hits);
    if (_found.size() == remembered)
        _found.removeFirst();
    _found.append(std::move(found));
    return _found.last().ranked;
}

void RememberingFilter::_startOver(const NoteFilter& filter, const NoteList& all)
{
    _all = all;
    _view = filter;
    _view.query.clear();
    _kept = filter.viewOf(all);
    _found.clear();
}

// The remembered query equal to the key, else the one that the key contains and that matched the
// fewest notes.
const RememberingFilter::Found* RememberingFilter::_narrowest(const QString& key) const
{
    const auto equal = std::find_if(_found.cbegin(), _found.cend(), [&key](const Found& found) { return found.key == key; });
    if (equal != _found.cend())
        return &*equal;
    const Found* best = nullptr;
    for (const Found& found : _found) {
        if (text::has(key, found.key) && (!best || found.matches.size() < best->matches.size()))
            best = &found;
    }
    return best;
}
