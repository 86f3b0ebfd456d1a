pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The editor's top bar: back, the saved label, and the favourite, attach and menu buttons. It shows
// the state of `editor` and leaves every action but the favourite toggle to the screen.
Rectangle {
    id: bar

    required property NoteEditor editor

    signal backRequested()
    signal attachRequested()
    signal copyRequested()
    signal trashRequested()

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
            onClicked: bar.backRequested()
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
                text: bar.editor.savedLabel
                color: Qt.alpha(Theme.colors.onSurface, 0.65)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "favoriteButton"
            iconPath: bar.editor.favorite
                      ? "M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z"
                      : "M22 9.24l-7.19-.62L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21 12 17.27 18.18 21l-1.63-7.03L22 9.24zM12 15.4l-3.76 2.27 1-4.28-3.32-2.88 4.38-.38L12 6.1l1.71 4.04 4.38.38-3.32 2.88 1 4.28L12 15.4z"
            iconColor: bar.editor.favorite ? Theme.favoriteGold : Theme.colors.onSurface
            tip: bar.editor.favorite ? "Ta bort favorit" : "Markera som favorit"
            onClicked: bar.editor.toggleFavorite()
        }
        IconButton {
            objectName: "attachButton"
            iconPath: "M19 7v2.99s-1.99.01-2 0V7h-3s.01-1.99 0-2h3V2h2v3h3v2h-3zm-3 4V8h-3V5H5c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2v-8h-3zM5 19l3-4 2 3 3-4 4 5H5z"
            tip: "Bifoga bild"
            onClicked: bar.attachRequested()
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
                    onTriggered: bar.copyRequested()
                }
                NoteMenuItem {
                    objectName: "trashItem"
                    text: "Till papperskorg"
                    iconPath: "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM8 9h8v10H8V9zm7.5-5l-1-1h-5l-1 1H5v2h14V4z"
                    colour: Theme.dangerRed
                    onTriggered: bar.trashRequested()
                }
            }
        }
    }
}
