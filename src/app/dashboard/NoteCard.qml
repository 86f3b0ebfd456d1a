// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Ombrel

// One note as a card of the dashboard's grid: the accent strip, the first image, the title with its
// star, the preview, up to three tags and the note's age. A tap runs `tapped` (the dashboard
// decides what it opens); the star toggles the favourite mark; a right click, or a long press, opens
// the context menu at the pointer. On touch platforms a swipe toward the end moves the note to the
// trash; the swipe and the menu's "Till papperskorg" both offer the undo message.
Item {
    id: card

    // The note, as the note list model gives it.
    required property string noteId
    required property string title
    required property string preview
    required property var tags
    required property bool favorite
    required property url imageUrl
    required property date modifiedAt
    property bool inTrash: false
    property bool touchPlatform: Qt.platform.os === "android" || Qt.platform.os === "ios"

    // The pointer is over the card.
    property bool hovered: false
    // The keyboard's walk through the grid stands on this card: it shows a focus ring.
    property bool keyboardFocus: false

    readonly property color accent: _accentForNote(Theme.colors.primary)
    // Follows the shared clock, so the age advances while the card is shown.
    readonly property string age: RelativeTime.cardAge(modifiedAt, AppState.clock.now)
    readonly property bool hasImage: String(imageUrl) !== ""
    readonly property int previewLines: hasImage ? 4 : 10
    readonly property var shownTags: tags.slice(0, 3)
    readonly property string moreTags: tags.length > 3 ? "+" + (tags.length - 3) : ""
    readonly property bool swipeEnabled: touchPlatform && !inTrash
    readonly property alias contextMenu: menu

    signal tapped()

    // A screen reader reads the card as a list item named by its title, then whether it is a
    // favourite and its age.
    Accessible.role: Accessible.ListItem
    Accessible.name: title.length > 0 ? title : "Utan titel"
    Accessible.description: favorite ? "Favorit, " + age : age
    Accessible.onPressAction: tapped()

    function _accentForNote(fallback: color): color {
        return tags.length > 0 ? Theme.accentForTag(tags[0], fallback) : fallback
    }

    // The context menu's entries: their values and texts, in order.
    function _menuEntries() {
        if (inTrash) {
            return [
                { value: "restore", icon: "restore", text: "Återställ från papperskorg", danger: false },
                { value: "forever", icon: "delete_forever", text: "Radera permanent", danger: true },
            ]
        }
        return [
            { value: "open", icon: "open_in_new", text: "Öppna", danger: false },
            { value: "favorite", icon: favorite ? "star" : "star_border",
              text: favorite ? "Ta bort favorit" : "Markera som favorit", danger: false },
            { value: "trash", icon: "delete_outline", text: "Till papperskorg", danger: true },
        ]
    }

    function _showContextMenu(x: real, y: real) {
        menu.entries = _menuEntries()
        menu.popup(card, x, y)
    }

    function chooseMenuAction(value: string) {
        const actions = AppState.noteActions
        switch (value) {
        case "open": tapped(); break
        case "favorite": actions.toggleFavorite(noteId); break
        case "trash": TrashWithUndo.moveToTrash(noteId); break
        case "restore": actions.restoreFromTrash(noteId); break
        case "forever": actions.permanentDelete(noteId); break
        }
    }

    function _completeSwipe() {
        TrashWithUndo.moveToTrash(noteId)
    }

    // Behind the card while it is dragged aside.
    Rectangle {
        anchors.fill: parent
        visible: frame.x > 0
        radius: 16
        color: Qt.alpha(Theme.dangerRed, 0.15)
        border.width: 1
        border.color: Theme.dangerRed

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "delete"
                color: Theme.dangerRed
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Till papperskorg"
                color: Theme.dangerRed
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }

    RectangularGlow {
        objectName: "cardShadow"
        x: frame.x
        y: frame.y + (card.hovered ? 6 : 2)
        width: frame.width
        height: frame.height
        glowRadius: card.hovered ? 14 : 6
        spread: 0
        cornerRadius: 16 + glowRadius
        color: card.hovered ? Qt.alpha(card.accent, 0.18) : Qt.rgba(0, 0, 0, 0.05)

        Behavior on glowRadius { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }

    Rectangle {
        id: frame

        objectName: "dismissible-" + card.noteId
        width: parent.width
        height: parent.height
        y: card.hovered ? -3 : 0
        radius: 16
        color: Theme.colors.surface
        border.width: 1
        border.color: card.hovered ? Qt.alpha(card.accent, 0.6) : Theme.colors.outline

        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }

        // The accent strip: the top of a rounded rectangle, so its corners follow the card's.
        Item {
            width: parent.width
            height: 4
            clip: true

            Rectangle {
                width: parent.width
                height: 32
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.alpha(card.accent, 0.85) }
                    GradientStop { position: 1; color: Qt.alpha(card.accent, 0.45) }
                }
            }
        }

        Image {
            id: image

            objectName: "cardImage"
            y: 4
            width: parent.width
            height: 86
            visible: card.hasImage
            source: card.imageUrl
            sourceSize.width: 640
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            layer.enabled: visible
            layer.effect: OpacityMask {
                maskSource: Item {
                    width: image.width
                    height: image.height

                    Rectangle {
                        y: -4
                        width: parent.width
                        height: parent.height + 24
                        radius: 16
                    }
                }
            }
        }

        Item {
            id: content

            anchors.fill: parent
            anchors.topMargin: (card.hasImage ? 90 : 4) + 14
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.bottomMargin: 14

            Label {
                id: titleText

                objectName: "cardTitle"
                anchors.left: parent.left
                anchors.right: star.left
                anchors.rightMargin: 8
                text: card.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.colors.onSurface
                font.pixelSize: 16
                font.weight: Font.Bold
                lineHeight: 1.15
            }

            Icon {
                id: star

                objectName: "starButton"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: -1
                name: card.favorite ? "star" : "star_border"
                color: card.favorite ? Theme.favoriteGold : Qt.alpha(Theme.colors.onSurface, 0.35)
                Accessible.role: Accessible.CheckBox
                Accessible.name: "Favorit"
                Accessible.checkable: true
                Accessible.checked: card.favorite
                Accessible.onToggleAction: AppState.noteActions.toggleFavorite(card.noteId)
                Accessible.onPressAction: AppState.noteActions.toggleFavorite(card.noteId)

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: AppState.noteActions.toggleFavorite(card.noteId)
                }
            }

            Label {
                id: previewText

                objectName: "cardPreview"
                anchors.top: titleText.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.bottom: bottomRow.top
                anchors.bottomMargin: 10
                text: card.preview.length > 0 ? card.preview : "Tom anteckning. Klicka för att börja skriva."
                wrapMode: Text.Wrap
                maximumLineCount: card.previewLines
                elide: Text.ElideRight
                clip: true
                color: Qt.alpha(Theme.colors.onSurface, card.preview.length > 0 ? 0.68 : 0.4)
                font: Theme.text.bodyMedium.font
                lineHeight: 1.4
            }

            Item {
                id: bottomRow

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 4
                height: Math.max(pills.implicitHeight, ageText.implicitHeight)

                Flow {
                    id: pills

                    objectName: "cardTags"
                    anchors.left: parent.left
                    anchors.right: ageText.left
                    anchors.rightMargin: 8
                    anchors.bottom: parent.bottom
                    spacing: 6

                    Repeater {
                        model: card.shownTags

                        MiniPill {
                            required property string modelData

                            tag: modelData
                            color: Theme.accentForTag(modelData, card.accent)
                            maximumWidth: pills.width
                        }
                    }

                    Label {
                        objectName: "moreTags"
                        visible: card.moreTags !== ""
                        height: 22
                        verticalAlignment: Text.AlignVCenter
                        text: card.moreTags
                        color: Qt.alpha(Theme.colors.onSurface, 0.55)
                        font.pixelSize: 11
                        font.weight: Font.Bold
                    }
                }

                TabularText {
                    id: ageText

                    objectName: "cardAge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                    text: card.age
                    color: Qt.alpha(Theme.colors.onSurface, 0.45)
                    font: Theme.text.labelSmall.font
                }
            }
        }

        FocusRing {
            visible: card.keyboardFocus
            parentRadius: 16
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: card.hovered = hovered
        }

        MouseArea {
            objectName: "cardArea"
            anchors.fill: parent
            z: -1
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    card._showContextMenu(mouse.x, mouse.y)
                else
                    card.tapped()
            }
            onPressAndHold: mouse => {
                if (!card.touchPlatform)
                    card._showContextMenu(mouse.x, mouse.y)
            }
        }

        DragHandler {
            id: swipe

            enabled: card.swipeEnabled
            target: frame
            yAxis.enabled: false
            xAxis.minimum: 0
            xAxis.maximum: card.width
            onActiveChanged: {
                if (active)
                    return
                if (frame.x > card.width * 0.4)
                    card._completeSwipe()
                else
                    frame.x = 0
            }
        }
    }

    AppMenu {
        id: menu

        property var entries: []

        objectName: "contextMenu"
        minimumWidth: 260

        Repeater {
            model: menu.entries

            AppMenuItem {
                id: entry

                required property var modelData

                objectName: "menu-" + modelData.value
                text: modelData.text
                iconName: modelData.icon
                danger: modelData.danger
                iconColour: modelData.icon === "star" ? Theme.favoriteGold : entry.colour
                onTriggered: card.chooseMenuAction(modelData.value)
            }
        }
    }
}
