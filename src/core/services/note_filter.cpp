#include "note_filter.h"

#include "services/tag_index.h"

NoteList NoteFilter::apply(const NoteList& all) const
{
    NoteList kept;
    kept.reserve(all.size());
    for (const NotePtr& note : all) {
        if (note->trashed != showTrash)
            continue;
        if (favoritesOnly && !note->favorite)
            continue;
        if (activeTag && !note->tags.contains(*activeTag))
            continue;
        kept.append(note);
    }
    return TagIndex::search(kept, query);
}
