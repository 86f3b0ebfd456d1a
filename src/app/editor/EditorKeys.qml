pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The editor's keyboard shortcut for writing the pending changes at once, active only while the
// editor is the screen on top.
Item {
    id: keys

    property bool active: false

    signal saveRequested()

    Shortcut {
        objectName: "saveShortcut"
        // Set once: the qmllint of Qt 6.4 does not resolve StandardKey in a binding.
        Component.onCompleted: () => sequences = [StandardKey.Save]
        enabled: keys.active
        onActivated: keys.saveRequested()
    }
}
