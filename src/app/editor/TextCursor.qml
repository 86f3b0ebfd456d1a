// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The text cursor of the editor's fields. Only the field with the keyboard focus shows it, and it
// blinks at the platform's cursor flash time (a flash time of 0 means a steady cursor); every move
// shows it at once and starts the blink anew.
Rectangle {
    id: cursor

    readonly property Item field: parent
    readonly property bool active: field !== null && field.activeFocus && !field.readOnly // qmllint disable type
                                   && field.selectionStart === field.selectionEnd
    readonly property int blinkMs: Qt.styleHints.cursorFlashTime / 2 // qmllint disable type

    objectName: "textCursor"
    width: 2
    color: Theme.colors.primary
    visible: active

    Connections {
        target: cursor.field

        function onCursorPositionChanged() {
            cursor.opacity = 1
            blink.restart()
        }
    }

    Timer {
        id: blink

        interval: cursor.blinkMs
        running: cursor.active && cursor.blinkMs > 0
        repeat: true
        onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
        onRunningChanged: cursor.opacity = 1
    }
}
