// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The dashboard's keyboard shortcuts: a new note, the search, the settings, the undo of the last
// trash. They act only while the
// dashboard is the screen on top, and, like every window shortcut, not past an open modal dialog.
Item {
    id: keys

    // The dashboard is the screen on top.
    property bool active: false

    signal newNoteRequested()
    signal findRequested()
    signal settingsRequested()

    Shortcut {
        objectName: "newNoteShortcut"
        // The keys are set once: the qmllint of Qt 6.4 does not resolve StandardKey in a binding.
        Component.onCompleted: () => sequences = [StandardKey.New]
        enabled: keys.active
        onActivated: keys.newNoteRequested()
    }

    Shortcut {
        objectName: "findShortcut"
        Component.onCompleted: () => sequences = [StandardKey.Find]
        enabled: keys.active
        onActivated: keys.findRequested()
    }

    // The platform's undo key takes the note last moved to the trash back, as "ÅNGRA" does, until the
    // notes change again; a text field keeps the key for its own text.
    Shortcut {
        objectName: "undoTrashShortcut"
        Component.onCompleted: () => sequences = [StandardKey.Undo]
        enabled: keys.active && AppState.noteActions.undoableTrash !== ""
        onActivated: {
            AppState.noteActions.undoTrash()
            Messages.dismiss()
        }
    }

    // Most platforms define no key for the preferences; Ctrl+, is the common one.
    Shortcut {
        objectName: "settingsShortcut"
        Component.onCompleted: () => sequences = [StandardKey.Preferences, "Ctrl+,"]
        enabled: keys.active
        onActivated: keys.settingsRequested()
    }
}
