pragma Singleton

import QtQml
import Ombrel

// Moving a note to the trash from anywhere (a swipe, the card's menu, the Delete key, the editor)
// offers the same way back: the message "Anteckning flyttad till papperskorg" with "ÅNGRA", which
// restores the note. The platform's undo key takes the note back as well (see DashboardKeys).
QtObject {
    // Moves the note to the trash and offers the undo; false when the repository refused.
    function moveToTrash(noteId: string): bool {
        if (!AppState.noteActions.moveToTrash(noteId))
            return false
        offerUndo(noteId)
        return true
    }

    // For a note that was just moved to the trash.
    function offerUndo(noteId: string) {
        AppState.noteActions.offerUndo(noteId)
        Messages.show("Anteckning flyttad till papperskorg", "ÅNGRA", () => AppState.noteActions.restoreFromTrash(noteId))
    }
}
