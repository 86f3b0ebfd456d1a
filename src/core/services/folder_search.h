// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"
#include "services/note_filter.h"
#include "services/notes_loader.h"

#include <QString>

// Answers a filter from the note files of a folder for a caller that prints the result and then
// ends (the CLI's list, search and tags): the same notes in the same order as the filter applied
// to the loaded list, but no body is kept and no search form made. A search looks for the query
// in each body's bytes, as they stand for a query of ASCII characters (a letter in either case)
// and lower-cased for any other; a file with a titled front matter and a plain body is read no
// further than its front matter, which every file needs for its id, date and trash mark.
class FolderSearch {
public:
    // Every note of the folder, as NotesLoader::load lists them, without their bodies, and the
    // files it could not read, with the same reasons.
    static LoadedNotes notesWithoutBodies(const QString& notesDir);
    // filter.apply over the folder's notes (without their bodies), and the unreadable files.
    static LoadedNotes search(const QString& notesDir, const NoteFilter& filter);
};
