#pragma once

#include "models/note.h"

#include <QString>

// Reads the note files of a notes folder into a list: every file ending in ".md" (in any case)
// that is a regular file and no link, newest first. Files that cannot be read as notes are passed
// over. Of several files with one id only the one modified last is taken (equal times: the file
// name that sorts first, so every run and every device takes the same); the others are reported
// as warnings and left on disk. Reading and parsing run on every core, and the lower-cased forms
// the search needs are made there too.
//
// It touches nothing but the files it reads, so it may run on any thread; the repository takes
// the list it returns.
class NotesLoader {
public:
    static NoteList load(const QString& notesDir);

    // The two ends of load, for readers that keep less of each note: the note files of a folder,
    // and the notes read from them (null for a file that is no note) as the list: one per id,
    // newest first.
    static QStringList noteFilePaths(const QString& notesDir);
    static NoteList arranged(const NoteList& notes);

    // Reads one note file as UTF-8 (strictly) with the note file rules; dates that cannot be read
    // become `now`. Throws OmbrelError.
    static Note readFile(const QString& path, Timestamp now);
};
