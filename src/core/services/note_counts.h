// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"

// How many notes a list holds, in the groups the screens show: all of them, the trash, the live
// notes and the live favourites. Counted in one pass when the list changes, so reading a number
// costs nothing.
struct NoteCounts {
    int all = 0;
    int trashed = 0;
    int live = 0;
    int favorites = 0;
    int conflicts = 0;

    static NoteCounts of(const NoteList& notes);
    bool operator==(const NoteCounts&) const = default;
};
