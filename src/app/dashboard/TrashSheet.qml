// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The trash menu for one note: a sheet from the bottom with "Återställ" and "Radera permanent". It
// reports the choice once it has closed, with "" when it was dismissed.
BottomSheet {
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
    // It opens only for a note. While open, Tab walks its rows and Space chooses.
    onClosed: answered(noteId, answer)

    Column {
        width: trashSheet.columnWidth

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
