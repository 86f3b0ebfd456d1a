// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Ombrel

// Edits one note: a large title, the tag chips, the Markdown body and the attached images. There is
// no save button: the editor writes the title and body 500 ms after the last keystroke or cursor
// move, and once more when the screen is removed. Tags and images are saved at once. Images come
// from the picker or from image files dragged onto the area below the top bar. Escape leaves the
// editor (which writes what is pending), Ctrl+S writes at once. Ctrl+E (or the top bar's button)
// switches the body between editing and the reading view; each note opens in the mode it was last
// shown in on this device.
FocusScope {
    id: screen

    objectName: "editorScreen"

    // The id of the note to edit; without a match the first note is edited.
    property string noteId
    // A note just created: the title starts focused and selected, so typing replaces it.
    property bool newNote: false
    property bool dragging: false
    // The body is shown rendered instead of as text.
    property bool reading: false
    // The fields are filled once, when the note has been found; only then do their changes count.
    property bool _filled: false
    property alias titleCtl: titleField.text
    property alias bodyCtl: bodyField.text
    readonly property alias editor: noteEditor
    // What the window's title says while this screen is on top: "TITEL — Ombrel".
    readonly property string windowTitle: {
        const title = titleCtl.replace(/\s+/g, " ").trim()
        return title.length > 0 ? title + " — Ombrel" : "Ombrel"
    }

    function _fill() {
        if (_filled || !noteEditor.hasNote)
            return
        titleCtl = noteEditor.titleText
        bodyCtl = noteEditor.bodyText
        bodyLineHeight.apply()
        reading = ReadingPreferences.isReading(noteEditor.editedId)
        _filled = true
        if (newNote) {
            titleField.focus = true
            titleField.selectAll()
        } else {
            // An existing note opens ready to go on writing: the caret at the end of the body.
            bodyField.focus = true
            bodyField.cursorPosition = bodyField.length
        }
    }

    // Another version of the note arrived: its text replaces the fields, the caret stays where it
    // was as far as the new text reaches.
    function _follow() {
        const titleCaret = titleField.cursorPosition
        const bodyCaret = bodyField.cursorPosition
        _filled = false
        titleCtl = noteEditor.titleText
        bodyCtl = noteEditor.bodyText
        bodyLineHeight.apply()
        titleField.cursorPosition = Math.min(titleCaret, titleField.length)
        bodyField.cursorPosition = Math.min(bodyCaret, bodyField.length)
        _filled = true
    }

    function _leaveWith(message: string) {
        Messages.show(message, "", null)
        // Not while the editor is still telling what happened.
        Qt.callLater(screen._close) // qmllint disable type
    }

    function _fieldChanged() {
        if (!_filled)
            return
        noteEditor.titleText = titleCtl
        noteEditor.bodyText = bodyCtl
        noteEditor.scheduleSave()
    }

    function _toggleReading() {
        if (!noteEditor.hasNote)
            return
        reading = !reading
        ReadingPreferences.setReading(noteEditor.editedId, reading)
        if (reading)
            readingView.forceActiveFocus()
        else
            bodyField.forceActiveFocus()
    }

    // A ticked task item: one character of the body replaced, as if typed.
    function _setTaskMark(position: int, replacement: string) {
        bodyField.remove(position, position + 1)
        bodyField.insert(position, replacement)
    }

    function _close() {
        StackView.view.pop()
    }

    function _copyBody() {
        noteEditor.copyBody()
        Messages.show("Text kopierad", "", null)
    }

    function moveToTrash() {
        const wasFavorite = noteEditor.favorite
        if (!noteEditor.moveToTrash())
            return
        TrashWithUndo.offerUndo(noteEditor.editedId, wasFavorite)
        _close()
    }

    function _pickImages() {
        if (noteEditor.hasNote)
            imagePicker.open()
    }

    function addDroppedFiles(urls: list<url>) {
        dragging = false
        noteEditor.attachDroppedFiles(urls)
    }

    function removeImage(link: string) {
        if (!noteEditor.hasNote)
            return
        removeDialog.link = link
        removeDialog.open()
    }

    // Qt's own file dialog, used where the platform offers none, draws its path bar on plain white,
    // under the light text of the dark theme: the bar takes the theme's surface instead.
    function _tintPathBar() {
        const bar = _pathBarIn(screen.Overlay.overlay)
        if (bar)
            bar.background.color = Qt.binding(() => Theme.colors.surfaceContainerHigh) // qmllint disable type
    }

    function _pathBarIn(item: Item): Item {
        if (item.buttonDelegate !== undefined && item.upButton !== undefined) // qmllint disable type
            return item
        // A list property of Qt 6.4 is no JavaScript iterable: it is walked by index.
        for (let i = 0; i < item.children.length; ++i) {
            const found = _pathBarIn(item.children[i])
            if (found)
                return found
        }
        return null
    }

    Component.onCompleted: _fill()
    StackView.onRemoved: noteEditor.close()
    // Reaches the screen from its fields too; open menus and dialogs take Escape first.
    Keys.onEscapePressed: _close()

    EditorKeys {
        active: screen.StackView.status === StackView.Active
        onSaveRequested: noteEditor.flushNow()
        onReadingToggled: screen._toggleReading()
    }

    NoteEditor {
        id: noteEditor

        state: AppState
        noteId: screen.noteId
        onOpened: screen._fill()
        onFollowed: screen._follow()
        onConflictCopied: Messages.show("Anteckningen ändrades i ett annat program. Den versionen sparades som en konfliktkopia.", "", null)
        onTrashedElsewhere: screen._leaveWith("Anteckningen flyttades till papperskorgen i ett annat program")
        onRemovedElsewhere: keptTyping => screen._leaveWith(keptTyping
            ? "Anteckningen togs bort i ett annat program. Det du skrev sparades som en konfliktkopia."
            : "Anteckningen togs bort i ett annat program")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    AmbientGradient {
        anchors.fill: parent
    }

    BusyIndicator {
        objectName: "editorProgress"
        anchors.centerIn: parent
        visible: !noteEditor.hasNote
        running: visible
    }

    EditorAppBar {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        visible: noteEditor.hasNote
        editor: noteEditor
        reading: screen.reading
        onReadingToggleRequested: screen._toggleReading()
        onExportRequested: exportDialog.start()
        onBackRequested: screen._close()
        onAttachRequested: screen._pickImages()
        onCopyRequested: screen._copyBody()
        onTrashRequested: screen.moveToTrash()
    }

    Flickable {
        id: scroller

        objectName: "editorScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: noteEditor.hasNote
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 100
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content

            x: (scroller.width - width) / 2
            y: 8
            width: Math.min(900, scroller.width - 48)
            spacing: 0

            Flickable {
                id: titleScroller

                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(titleField.implicitHeight, titleMetrics.height * 2 + titleField.topPadding + titleField.bottomPadding)
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextArea.flickable: TextArea {
                    id: titleField

                    objectName: "titleField"
                    placeholderText: "Titel"
                    placeholderTextColor: Theme.input.hintColor
                    wrapMode: TextEdit.Wrap
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 4
                    bottomPadding: 4
                    color: Theme.colors.onSurface
                    selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                    selectedTextColor: Theme.colors.onSurface
                    // Larger than any heading of the type scale: the title is the page's headline.
                    font.pixelSize: 34
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.5
                    selectByMouse: true
                    background: null
                    cursorDelegate: TextCursor {}
                    Accessible.name: "Titel"
                    // Tab goes on to the tags row's buttons, then the body.
                    Keys.onTabPressed: titleField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    onTextChanged: screen._fieldChanged()
                    onCursorPositionChanged: screen._fieldChanged()
                    onSelectionStartChanged: screen._fieldChanged()
                    onSelectionEndChanged: screen._fieldChanged()
                }
            }

            FontMetrics {
                id: titleMetrics

                font: titleField.font
            }

            Item { Layout.preferredHeight: 12 }

            EditableTagsRow {
                id: tagsRow

                objectName: "tagsRow"
                Layout.fillWidth: true
                tags: noteEditor.tags
                onAdd: text => noteEditor.addTag(text)
                onRemove: tag => noteEditor.removeTag(tag)
            }

            Item { Layout.preferredHeight: 18 }

            TextArea {
                id: bodyField

                objectName: "bodyField"
                Layout.fillWidth: true
                visible: !screen.reading
                Layout.minimumHeight: 8 * bodyLine.height + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                color: Theme.colors.onSurface
                selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                selectedTextColor: Theme.colors.onSurface
                // Between the body styles (14 and 16), as in the reading view.
                font.pixelSize: 15
                selectByMouse: true
                background: null
                cursorDelegate: TextCursor {}
                Accessible.name: "Anteckningens text"
                Keys.onBacktabPressed: bodyField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                onTextChanged: screen._fieldChanged()
                onCursorPositionChanged: screen._fieldChanged()
                onSelectionStartChanged: screen._fieldChanged()
                onSelectionEndChanged: screen._fieldChanged()

                TextLineHeight {
                    id: bodyLineHeight

                    document: bodyField.textDocument
                    pixelHeight: bodyLine.height
                }

                MarkdownHighlighting {
                    document: bodyField.textDocument
                    colors: Theme.colors
                    monoFontFamily: Theme.monoFontFamily
                    pixelSize: bodyField.font.pixelSize
                }

                Label {
                    objectName: "bodyHint"
                    width: parent.width
                    visible: bodyField.length === 0 && !bodyField.preeditText
                    text: "Skriv din anteckning här. Bifogade bilder dyker upp en bit under."
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: bodyLine.height
                    color: Qt.alpha(Theme.colors.onSurface, 0.35)
                    font: bodyField.font
                }
            }

            ReadingView {
                id: readingView

                objectName: "readingView"
                Layout.fillWidth: true
                visible: screen.reading
                columnWidth: Math.floor(content.width)
                markdown: screen.reading ? screen.bodyCtl : ""
                onTaskMarkRequested: (position, replacement) => screen._setTaskMark(position, replacement)
            }

            FontMetrics {
                id: bodyLine

                readonly property real height: bodyField.font.pixelSize * 1.75

                font: bodyField.font
            }

            Item {
                Layout.preferredHeight: 32
                visible: attachmentsSection.visible
            }

            AttachmentsSection {
                id: attachmentsSection

                objectName: "attachmentsSection"
                Layout.fillWidth: true
                visible: attachments.length > 0
                editor: noteEditor
                onRemove: link => screen.removeImage(link)
            }
        }
    }

    // Files dragged from the desktop onto the area below the top bar.
    DropArea {
        id: dropArea

        anchors.fill: scroller
        enabled: noteEditor.hasNote
        onEntered: drag => {
            if (!drag.hasUrls) {
                drag.accepted = false
                return
            }
            screen.dragging = true
        }
        onExited: screen.dragging = false
        onDropped: drop => {
            screen.addDroppedFiles(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }

    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: scroller
        visible: screen.dragging
    }

    // While the tag field is open, a press anywhere outside it discards the typed text; the press
    // still reaches whatever lies beneath.
    MouseArea {
        objectName: "tagFieldOutside"
        anchors.fill: parent
        enabled: tagsRow._editing
        onPressed: mouse => {
            const field = tagsRow.field
            const point = mapToItem(field, mouse.x, mouse.y)
            if (!field.contains(point))
                tagsRow._discard()
            mouse.accepted = false
        }
    }

    FileDialog {
        id: imagePicker

        objectName: "imagePicker"
        title: "Bifoga bild"
        acceptLabel: "Bifoga"
        rejectLabel: "Avbryt"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Bilder (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        parentWindow: screen.Window.window
        onAccepted: noteEditor.attachFiles(selectedFiles)
        onVisibleChanged: {
            if (visible)
                Qt.callLater(screen._tintPathBar) // qmllint disable type
        }
    }

    HtmlExportDialog {
        id: exportDialog

        editor: noteEditor
        parentWindow: screen.Window.window
    }

    ConfirmDialog {
        id: removeDialog

        property string link

        objectName: "removeImageDialog"
        title: "Ta bort bild?"
        text: "Bilden tas bort från anteckningen. Filen finns kvar på disk om andra anteckningar refererar till den."
        confirmText: "Ta bort"
        onAccepted: noteEditor.removeImage(link)
    }
}
