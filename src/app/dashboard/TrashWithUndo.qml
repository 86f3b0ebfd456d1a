// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
pragma ComponentBehavior: Bound

import QtQml
import Ombrel

// Moving a note to the trash from anywhere (a swipe, the card's menu, the Delete key, the editor)
// offers the same way back: the message "Anteckning flyttad till papperskorg" with "ÅNGRA", which
// puts the note back as it was, its favourite mark included. The platform's undo key takes the
// note back as well (see DashboardKeys).
QtObject {
    // Moves the note to the trash and offers the undo; false when the repository refused.
    function moveToTrash(noteId: string): bool {
        const wasFavorite = AppState.noteActions.isFavorite(noteId)
        if (!AppState.noteActions.moveToTrash(noteId))
            return false
        offerUndo(noteId, wasFavorite)
        return true
    }

    // For a note that was just moved to the trash; wasFavorite is its mark before.
    function offerUndo(noteId: string, wasFavorite: bool) {
        AppState.noteActions.offerUndo(noteId, wasFavorite)
        Messages.show("Anteckning flyttad till papperskorg", "ÅNGRA", () => AppState.noteActions.undoMoveToTrash(noteId, wasFavorite))
    }
}
