import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// Edits one note: a large title, the tag chips, the Markdown body and the attached images. There is
// no save button: the editor writes the title and body 500 ms after the last keystroke or cursor
// move, and once more when the screen is removed. Tags and images are saved at once. Images come
// from the picker or from image files dragged onto the area below the top bar.
Item {
    id: screen

    objectName: "editorScreen"

    // The id of the note to edit; without a match the first note is edited.
    property string noteId
    property bool _dragging: false
    // The fields are filled once, when the note has been found; only then do their changes count.
    property bool _filled: false
    property alias _titleCtl: titleField.text
    property alias _bodyCtl: bodyField.text
    readonly property alias editor: noteEditor

    function _fill() {
        if (_filled || !noteEditor.hasNote)
            return
        _titleCtl = noteEditor.titleText
        _bodyCtl = noteEditor.bodyText
        bodyLineHeight.apply()
        _filled = true
    }

    function _fieldChanged() {
        if (!_filled)
            return
        noteEditor.titleText = _titleCtl
        noteEditor.bodyText = _bodyCtl
        noteEditor.scheduleSave()
    }

    function _close() {
        StackView.view.pop()
    }

    function _pickImages() {
        if (noteEditor.hasNote)
            imagePicker.open()
    }

    function _drop(urls) {
        _dragging = false
        noteEditor.attachDroppedFiles(urls)
    }

    function _removeImage(link) {
        if (!noteEditor.hasNote)
            return
        removeDialog.link = link
        removeDialog.open()
    }

    Component.onCompleted: _fill()
    StackView.onRemoved: noteEditor.close()

    NoteEditor {
        id: noteEditor

        state: AppState
        noteId: screen.noteId
        onOpened: screen._fill()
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
                    font.family: Theme.fontFamily
                    font.pixelSize: 34
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.5
                    selectByMouse: true
                    background: null
                    cursorDelegate: Cursor {}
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
                Layout.minimumHeight: 8 * bodyLine.height + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                color: Theme.colors.onSurface
                selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                selectedTextColor: Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 15
                selectByMouse: true
                background: null
                cursorDelegate: Cursor {}
                onTextChanged: screen._fieldChanged()
                onCursorPositionChanged: screen._fieldChanged()
                onSelectionStartChanged: screen._fieldChanged()
                onSelectionEndChanged: screen._fieldChanged()

                TextLineHeight {
                    id: bodyLineHeight

                    document: bodyField.textDocument
                    factor: 1.75
                }

                Text {
                    objectName: "bodyHint"
                    width: parent.width
                    visible: bodyField.length === 0 && !bodyField.preeditText
                    text: "Skriv din anteckning här. Bifogade bilder dyker upp en bit under."
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeight: 1.75
                    color: Qt.alpha(Theme.colors.onSurface, 0.35)
                    font: bodyField.font
                }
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
                onRemove: link => screen._removeImage(link)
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
            screen._dragging = true
        }
        onExited: screen._dragging = false
        onDropped: drop => {
            screen._drop(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }

    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: scroller
        visible: screen._dragging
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

        title: "Bifoga bild"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Bilder (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        parentWindow: screen.Window.window
        onAccepted: noteEditor.attachFiles(selectedFiles)
    }

    Dialog {
        id: removeDialog

        property string link

        objectName: "removeImageDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, screen.width - 48)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 24
        onAccepted: noteEditor.removeImage(link)

        background: Rectangle {
            radius: 20
            color: Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.outline
        }
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        contentItem: ColumnLayout {
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: "Ta bort bild?"
                color: Theme.colors.onSurface
                font: Theme.text.headlineSmall.font
            }
            Text {
                Layout.fillWidth: true
                text: "Bilden tas bort från anteckningen. Filen finns kvar på disk om andra anteckningar refererar till den."
                wrapMode: Text.Wrap
                color: Qt.alpha(Theme.colors.onSurface, 0.75)
                font: Theme.text.bodyMedium.font
                lineHeight: 1.3
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                spacing: 8

                DialogButton {
                    objectName: "cancelRemoveButton"
                    text: "Avbryt"
                    onClicked: removeDialog.reject()
                }
                DialogButton {
                    objectName: "confirmRemoveButton"
                    text: "Ta bort"
                    filled: true
                    onClicked: removeDialog.accept()
                }
            }
        }
    }

    SnackBar {
        id: snackBar
    }

    // The top bar: back, the saved label, and the favourite, attach and menu buttons. It follows
    // every announcement of the application state.
    component EditorAppBar: Rectangle {
        implicitHeight: 56
        color: "transparent"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 4

            IconButton {
                objectName: "backButton"
                iconPath: "M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"
                tip: "Tillbaka"
                onClicked: screen._close()
            }
            Rectangle {
                Layout.leftMargin: 4
                implicitWidth: savedLabel.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: Qt.alpha(Theme.colors.onSurface, 0.06)

                TabularText {
                    id: savedLabel

                    objectName: "savedLabel"
                    anchors.centerIn: parent
                    text: noteEditor.savedLabel
                    color: Qt.alpha(Theme.colors.onSurface, 0.65)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "favoriteButton"
                iconPath: noteEditor.favorite
                          ? "M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z"
                          : "M22 9.24l-7.19-.62L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21 12 17.27 18.18 21l-1.63-7.03L22 9.24zM12 15.4l-3.76 2.27 1-4.28-3.32-2.88 4.38-.38L12 6.1l1.71 4.04 4.38.38-3.32 2.88 1 4.28L12 15.4z"
                iconColor: noteEditor.favorite ? Theme.favoriteGold : Theme.colors.onSurface
                tip: noteEditor.favorite ? "Ta bort favorit" : "Markera som favorit"
                onClicked: noteEditor.toggleFavorite()
            }
            IconButton {
                objectName: "attachButton"
                iconPath: "M19 7v2.99s-1.99.01-2 0V7h-3s.01-1.99 0-2h3V2h2v3h3v2h-3zm-3 4V8h-3V5H5c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2v-8h-3zM5 19l3-4 2 3 3-4 4 5H5z"
                tip: "Bifoga bild"
                onClicked: screen._pickImages()
            }
            IconButton {
                id: menuButton

                objectName: "menuButton"
                iconPath: "M6 10c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm12 0c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm-6 0c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z"
                onClicked: noteMenu.popup(menuButton, menuButton.width - noteMenu.width, menuButton.height + 4)

                Menu {
                    id: noteMenu

                    objectName: "noteMenu"
                    padding: 6
                    background: Rectangle {
                        implicitWidth: 220
                        radius: 12
                        color: Theme.colors.surfaceContainer
                        border.width: 1
                        border.color: Theme.colors.outline
                    }

                    NoteMenuItem {
                        objectName: "copyItem"
                        text: "Kopiera text"
                        iconPath: "M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z"
                        onTriggered: {
                            noteEditor.copyBody()
                            snackBar.show("Text kopierad")
                        }
                    }
                    NoteMenuItem {
                        objectName: "trashItem"
                        text: "Till papperskorg"
                        iconPath: "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM8 9h8v10H8V9zm7.5-5l-1-1h-5l-1 1H5v2h14V4z"
                        colour: Theme.dangerRed
                        onTriggered: {
                            if (noteEditor.moveToTrash())
                                screen._close()
                        }
                    }
                }
            }
        }
    }

    component NoteMenuItem: MenuItem {
        id: item

        property string iconPath
        property color colour: Theme.colors.onSurface

        implicitHeight: 48
        leftPadding: 12
        rightPadding: 16
        background: Rectangle {
            radius: 8
            color: item.highlighted ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
        }
        contentItem: Row {
            spacing: 12

            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                path: item.iconPath
                color: item.colour
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                color: item.colour
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }

    component IconButton: AbstractButton {
        id: iconButton

        property string iconPath
        property color iconColor: Theme.colors.onSurface
        property string tip

        implicitWidth: 40
        implicitHeight: 40
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.delay: 500
        ToolTip.text: tip
        background: Rectangle {
            radius: width / 2
            color: iconButton.down ? Qt.alpha(Theme.colors.onSurface, 0.14)
                                   : iconButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
        }
        contentItem: Item {
            PathIcon {
                anchors.centerIn: parent
                path: iconButton.iconPath
                color: iconButton.iconColor
            }
        }
    }

    component DialogButton: AbstractButton {
        id: button

        property bool filled: false

        implicitHeight: 44
        leftPadding: 18
        rightPadding: 18
        background: Rectangle {
            radius: button.filled ? Theme.filledButton.radius : Theme.textButton.radius
            color: button.filled ? (button.down ? Qt.darker(Theme.filledButton.background, 1.15) : Theme.filledButton.background)
                                 : button.down ? Qt.alpha(Theme.colors.primary, 0.16)
                                               : button.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
        }
        contentItem: Text {
            text: button.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: button.filled ? Theme.filledButton.foreground : Theme.textButton.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }

    component Cursor: Rectangle {
        width: 2
        color: Theme.colors.primary
    }

    // A faint glow of the primary colour near the top left corner; decoration only.
    component AmbientGradient: Shape {
        ShapePath {
            strokeColor: "transparent"
            startX: 0
            startY: 0
            fillGradient: RadialGradient {
                centerX: 140
                centerY: 40
                centerRadius: 640
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qt.alpha(Theme.colors.primary, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathLine { x: screen.width; y: 0 }
            PathLine { x: screen.width; y: screen.height }
            PathLine { x: 0; y: screen.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // Shown while image files are dragged over the editor; takes no pointer input.
    component DropOverlay: Rectangle {
        color: Qt.alpha(Theme.colors.primary, 0.12)

        Effects.RectangularGlow {
            anchors.fill: card
            glowRadius: 24
            spread: 0.1
            cornerRadius: card.radius + glowRadius
            color: Qt.alpha(Theme.colors.primary, 0.4)
        }

        Rectangle {
            id: card

            anchors.centerIn: parent
            width: cardContent.implicitWidth + 56
            height: cardContent.implicitHeight + 44
            radius: 18
            color: Theme.colors.surface
            border.width: 1.5
            border.color: Theme.colors.primary

            Column {
                id: cardContent

                anchors.centerIn: parent
                spacing: 10

                PathIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 36
                    path: "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z"
                    color: Theme.colors.primary
                }
                Text {
                    text: "Släpp bilden här"
                    color: Theme.colors.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    component SnackBar: Rectangle {
        id: snack

        property string message

        function show(text) {
            message = text
            opacity = 1
            hideTimer.restart()
        }

        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(560, screen.width - 32)
        height: snackText.implicitHeight + 28
        radius: Theme.snackBar.radius
        color: Theme.snackBar.background
        border.width: 1
        border.color: Theme.colors.outline
        opacity: 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 180 } }

        Text {
            id: snackText

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: snack.message
            wrapMode: Text.Wrap
            color: Theme.snackBar.text.color
            font: Theme.snackBar.text.font
        }

        Timer {
            id: hideTimer

            interval: 4000
            onTriggered: snack.opacity = 0
        }
    }
}
