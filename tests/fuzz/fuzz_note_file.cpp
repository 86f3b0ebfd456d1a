// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The note file reader: any text either reads as a note or is refused with OmbrelError, and what
// it reads is written back into a file that reads as the same note.
#include "fuzz_input.h"
#include "models/note.h"
#include "util/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Note note;
    try {
        note = Note::fromFileString(fuzzText(data, size), QStringLiteral("/notes/fuzz.md"));
    } catch (const OmbrelError&) {
        return 0;
    }
    note.preview();
    const Note again = Note::fromFileString(note.toFileString(), note.filePath);
    require(again.id == note.id);
    require(again.title == note.title);
    require(again.favorite == note.favorite && again.trashed == note.trashed);
    require(again.trashedAt == note.trashedAt);
    require(again.createdAt == note.createdAt && again.modifiedAt == note.modifiedAt);
    for (const QString& tag : note.tags)
        require(again.tags.contains(tag));
    return 0;
}
