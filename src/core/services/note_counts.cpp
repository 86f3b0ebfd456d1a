#include "services/note_counts.h"

NoteCounts NoteCounts::of(const NoteList& notes)
{
    NoteCounts counts;
    counts.all = int(notes.size());
    for (const NotePtr& note : notes) {
        if (note->trashed)
            ++counts.trashed;
        else if (note->favorite)
            ++counts.favorites;
    }
    counts.live = counts.all - counts.trashed;
    return counts;
}
