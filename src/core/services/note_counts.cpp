// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/note_counts.h"

NoteCounts NoteCounts::of(const NoteList& notes)
{
    NoteCounts counts;
    counts.all = int(notes.size());
    for (const NotePtr& note : notes) {
        if (note->trashed) {
            ++counts.trashed;
            continue;
        }
        if (note->favorite)
            ++counts.favorites;
        if (!note->conflictOf.isEmpty())
            ++counts.conflicts;
    }
    counts.live = counts.all - counts.trashed;
    return counts;
}
