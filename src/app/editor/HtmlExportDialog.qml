// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import Ombrel

// "Exportera som HTML…": the platform's save dialog, then the note written as one HTML file. The
// pending edits are written first, so the file holds what the editor shows.
FileDialog {
    id: dialog

    required property NoteEditor editor

    function start() {
        if (!editor.hasNote)
            return
        editor.flushNow()
        selectedFile = htmlExport.suggestedFile(editor.titleText)
        open()
    }

    objectName: "exportDialog"
    title: "Exportera som HTML"
    acceptLabel: "Exportera"
    rejectLabel: "Avbryt"
    fileMode: FileDialog.SaveFile
    defaultSuffix: "html"
    nameFilters: ["HTML (*.html)"]
    onAccepted: {
        if (htmlExport.write(editor.editedId, selectedFile))
            Messages.show("Exporterad som HTML", "", null)
        else
            Messages.show("Kunde inte exportera anteckningen", "", null)
    }

    NoteHtmlExport {
        id: htmlExport

        state: AppState
        remoteImages: ReadingPreferences.showRemoteImages
    }
}
