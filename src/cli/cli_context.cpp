// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_command.h"

#include "services/notes_repo.h"

NotesRepo& CliContext::notes()
{
    // Only the first call builds, initialises and hands the repository to onNotesOpened. The sync
    // hook therefore runs once, before the command changes anything.
    if (!openedNotes) {
        openedNotes = std::make_shared<NotesRepo>(dataDir);
        openedNotes->init();
        if (onNotesOpened)
            onNotesOpened(*openedNotes);
    }
    return *openedNotes;
}

QString CliContext::notesFolder()
{
    // This repository is a throwaway: it only prepares the folders and yields the path.
    NotesRepo folders(dataDir);
    folders.prepareFolders();
    return folders.notesDir();
}
