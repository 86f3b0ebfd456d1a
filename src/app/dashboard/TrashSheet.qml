// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The trash menu for one note: a sheet from the bottom with "Återställ" and "Radera permanent". It
// reports the choice once it has closed, with "" when it was dismissed.
Drawer {
    id: trashSheet

    property string noteId
    property string answer

    signal answered(noteId: string, answer: string)

    function ask(note: string) {
        noteId = note
        answer = ""
        open()
    }

    function choose(choice: string) {
        answer = choice
        close()
    }

    objectName: "trashSheet"
    edge: Qt.BottomEdge
    height: sheetColumn.implicitHeight
    modal: true
    // Escape, a press on the dimmed window or a drag downward dismiss it; it never opens by a drag
    // from the window's edge, only for a note. It takes the keyboard while open: Tab walks its rows,
    // Space chooses.
    dragMargin: 0
    focus: true
    padding: 0
    onClosed: answered(noteId, answer)
    background: Rectangle {
        color: Theme.colors.surface
        radius: 20

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }

    Column {
        id: sheetColumn

        width: Math.min(560, parent.width)
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 12
        bottomPadding: 20

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.onSurface, 0.2)
        }

        Item { width: 1; height: 12 }

        SheetRow {
            objectName: "sheetRestore"
            iconName: "restore"
            label: "Återställ"
            onClicked: trashSheet.choose("restore")
        }

        SheetRow {
            objectName: "sheetForever"
            iconName: "delete_forever"
            label: "Radera permanent"
            danger: true
            onClicked: trashSheet.choose("forever")
        }
    }
}
