// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The editor's keyboard shortcuts, active only while the editor is the screen on top: writing the
// pending changes at once, and switching between editing and reading.
Item {
    id: keys

    property bool active: false

    signal saveRequested()
    signal readingToggled()

    Shortcut {
        objectName: "saveShortcut"
        // Set once: the qmllint of Qt 6.4 does not resolve StandardKey in a binding.
        Component.onCompleted: () => sequences = [StandardKey.Save]
        enabled: keys.active
        onActivated: keys.saveRequested()
    }

    Shortcut {
        objectName: "readingShortcut"
        sequence: "Ctrl+E"
        enabled: keys.active
        onActivated: keys.readingToggled()
    }
}
