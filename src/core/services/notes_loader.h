// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"

#include <QString>

// A note file that could not be read as a note, and why; the file itself is left as it is.
struct UnreadableFile {
    QString path;
    QString reason;
    bool operator==(const UnreadableFile&) const = default;
};

// The notes of a folder and the files that could not be read.
struct LoadedNotes {
    NoteList notes;
    QList<UnreadableFile> unreadable;
};

// Reads the note files of a notes folder into a list: every file ending in ".md" (in any case)
// that is a regular file and no link, newest first. Files that cannot be read as notes are passed
// over and named with their reason. Of several files with one id only the one modified last is taken (equal times: the file
// name that sorts first, so every run and every device takes the same); the others are reported
// as warnings and left on disk. Reading and parsing run on every core; the lower-cased forms the
// search needs are left for the search to make (see BackgroundFilter::prepare).
//
// It touches nothing but the files it reads, so it may run on any thread; the repository takes
// the list it returns.
class NotesLoader {
public:
    static LoadedNotes load(const QString& notesDir);

    // Whether a folder entry's name is that of a note file.
    static bool isNoteFileName(QStringView name);

    // The two ends of load, for readers that keep less of each note: the note files of a folder,
    // and the notes read from them as the list: one per id, newest first.
    static QStringList noteFilePaths(const QString& notesDir);
    static NoteList arranged(const NoteList& notes);

    // Reads one note file as UTF-8 (strictly) with the note file rules; dates that cannot be read
    // become `now`. The note remembers the version of the file it was read from. Throws OmbrelError.
    static Note readFile(const QString& path, Timestamp now);

    // Like readFile for a list of files, on every core.
    static LoadedNotes readFiles(const QStringList& paths, Timestamp now);
};
