// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The editor's top bar: back, the saved label, and the favourite, attach and menu buttons. It shows
// the state of `editor` and leaves every action but the favourite toggle to the screen.
TitleBar {
    id: bar

    required property NoteEditor editor
    property bool reading: false

    signal attachRequested()
    signal copyRequested()
    signal trashRequested()
    signal readingToggleRequested()
    signal exportRequested()

    implicitHeight: 56
    color: "transparent"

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
            text: RelativeTime.savedLabel(bar.editor.savedAt, AppState.clock.now)
            color: Qt.alpha(Theme.colors.onSurface, 0.65)
        }
    }
    Item { Layout.fillWidth: true }
    ReadingModeButton {
        objectName: "readingModeButton"
        Layout.rightMargin: 4
        reading: bar.reading
        onClicked: bar.readingToggleRequested()
    }
    IconButton {
        objectName: "favoriteButton"
        iconName: bar.editor.favorite ? "star" : "star_border"
        iconColor: bar.editor.favorite ? Theme.favoriteGold : Theme.colors.onSurface
        tip: bar.editor.favorite ? "Ta bort favorit" : "Markera som favorit"
        Accessible.name: "Favorit"
        Accessible.checkable: true
        Accessible.checked: bar.editor.favorite
        onClicked: bar.editor.toggleFavorite()
    }
    IconButton {
        objectName: "attachButton"
        iconName: "add_photo_alternate"
        tip: "Bifoga bild"
        onClicked: bar.attachRequested()
    }
    IconButton {
        id: menuButton

        objectName: "menuButton"
        iconName: "more_horiz"
        Accessible.name: "Fler val"
        onClicked: noteMenu.popup(menuButton, menuButton.width - noteMenu.width, menuButton.height + 4)

        AppMenu {
            id: noteMenu

            objectName: "noteMenu"

            AppMenuItem {
                objectName: "copyItem"
                text: "Kopiera text"
                iconName: "content_copy"
                onTriggered: bar.copyRequested()
            }
            AppMenuItem {
                objectName: "exportItem"
                text: "Exportera som HTML…"
                iconName: "download"
                onTriggered: bar.exportRequested()
            }
            AppMenuItem {
                objectName: "trashItem"
                text: "Till papperskorg"
                iconName: "delete_outline"
                danger: true
                onTriggered: bar.trashRequested()
            }
        }
    }
}
