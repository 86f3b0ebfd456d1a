// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Ombrel

// The dashboard's navigation panel (OmbrelSidebar): the brand, the three views with their counts,
// the tags, the way to the settings and the light/dark switch. It holds no state: it reads the
// application state and changes the view only through its operations. The settings entry asks the
// dashboard to open the settings screen (settingsRequested).
Rectangle {
    id: sidebar

    objectName: "sidebar"

    readonly property bool allSelected: !AppState.favoritesOnly && !AppState.conflictsOnly && AppState.activeTag === ""
                                        && !AppState.showTrash
    // The theme button follows the stored choice only, never the look the system shows.
    readonly property bool offersLight: AppState.themeChoice === "dark"

    signal settingsRequested()

    function _toggleTheme() {
        AppState.chooseTheme(offersLight ? "light" : "dark")
    }

    function _chooseTag(tag: string) {
        AppState.setActiveTag(AppState.activeTag === tag ? "" : tag)
    }

    implicitWidth: 268
    width: 268
    color: Theme.colors.surface

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.colors.outline
    }

    Column {
        id: top

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        anchors.top: parent.top
        padding: 14
        topPadding: 22
        spacing: 2

        // The brand: the logo over a soft glow, and the product name.
        Row {
            leftPadding: 8
            bottomPadding: 22
            spacing: 12

            Item {
                id: logoBox

                width: 30
                height: 30

                RectangularGlow {
                    anchors.fill: parent
                    glowRadius: 10
                    spread: 0.15
                    cornerRadius: 18
                    color: Theme.glow
                }

                Image {
                    id: logo

                    anchors.fill: parent
                    source: "qrc:/assets/logo.png"
                    sourceSize: Qt.size(60, 60) // qmllint disable type
                    smooth: true
                    mipmap: true
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle {
                            width: logo.width
                            height: logo.height
                            radius: 8
                        }
                    }
                }
            }

            Label {
                objectName: "brandName"
                // On the logo's centre: the row is taller than the logo by its bottom padding.
                anchors.verticalCenter: logoBox.verticalCenter
                text: "Ombrel"
                color: Theme.colors.onSurface
                font.pixelSize: 18
                font.weight: Font.Bold
                font.letterSpacing: -0.2
            }
        }

        NavRow {
            objectName: "navAll"
            width: top.width - top.leftPadding - top.rightPadding
            iconName: "dashboard"
            label: "Alla anteckningar"
            selected: sidebar.allSelected
            count: AppState.liveCount
            onTap: AppState.clearFilters()
        }

        NavRow {
            objectName: "navFavorites"
            width: top.width - top.leftPadding - top.rightPadding
            iconName: "star_border"
            label: "Favoriter"
            selected: AppState.favoritesOnly
            count: AppState.favoriteCount
            onTap: AppState.toggleFavoritesFilter()
        }

        NavRow {
            objectName: "navConflicts"
            width: top.width - top.leftPadding - top.rightPadding
            visible: AppState.conflictCount > 0 || AppState.conflictsOnly
            iconName: "error_outline"
            label: "Konflikter"
            selected: AppState.conflictsOnly
            count: AppState.conflictCount
            onTap: AppState.toggleConflictsFilter()
        }

        NavRow {
            objectName: "navTrash"
            width: top.width - top.leftPadding - top.rightPadding
            iconName: "delete_outline"
            label: "Papperskorg"
            selected: AppState.showTrash
            count: AppState.trashCount
            onTap: AppState.openTrash()
        }

        Item {
            width: top.width - top.leftPadding - top.rightPadding
            height: 46

            Label {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                text: "TAGGAR"
                color: Qt.alpha(Theme.colors.onSurface, 0.5)
                // Small spaced capitals, bolder than any label style.
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.4
            }

            Label {
                objectName: "tagCount"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                text: String(AppState.tags.count)
                color: Qt.alpha(Theme.colors.onSurface, 0.35)
                font: Theme.text.labelSmall.font
            }
        }
    }

    ListView {
        id: tagList

        objectName: "tagList"
        anchors.top: top.bottom
        anchors.bottom: divider.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        anchors.bottomMargin: 8
        leftMargin: 14
        rightMargin: 14
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: AppState.tags
        visible: count > 0
        ScrollBar.vertical: ScrollBar {}

        delegate: NavRow {
            required property string tag
            // The row's own `count` takes the role's value: the role is read through the model.
            required property var model

            objectName: "tagRow-" + tag
            dense: true
            label: "#" + tag
            labelColor: Qt.alpha(Theme.colors.onSurface, 0.85)
            labelWeight: Font.Normal
            width: tagList.width - tagList.leftMargin - tagList.rightMargin
            count: model.count
            selected: AppState.activeTag === tag
            onTap: sidebar._chooseTag(tag)
        }
    }

    Label {
        objectName: "emptyTags"
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 26
        anchors.topMargin: 2
        visible: tagList.count === 0
        text: "Lägg till #taggar i en anteckning så dyker de upp här automatiskt."
        wrapMode: Text.Wrap
        color: Qt.alpha(Theme.colors.onSurface, 0.5)
        font.pixelSize: 13
        lineHeight: 1.3
    }

    Rectangle {
        id: divider

        anchors.bottom: bottomBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        height: 1
        color: Theme.colors.outline
    }

    // The settings entry and the theme button.
    Item {
        id: bottomBar

        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        height: 64

        ItemDelegate {
            id: settingsEntry

            hoverEnabled: true

            objectName: "settingsEntry"
            Accessible.name: "Inställningar"
            Accessible.onPressAction: sidebar.settingsRequested()
            anchors.left: parent.left
            anchors.right: themeButton.left
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            height: 42
            leftPadding: 12
            focusPolicy: Qt.StrongFocus
            onClicked: sidebar.settingsRequested()
            background: Rectangle {
                radius: 10
                color: Theme.stateTint(Theme.colors.onSurface, settingsEntry.hovered, false)

                InkRipple {
                    anchors.fill: parent
                    radius: parent.radius
                    pressed: settingsEntry.pressed
                    pressX: settingsEntry.pressX
                    pressY: settingsEntry.pressY
                }
            }

            FocusRing { visible: settingsEntry.visualFocus }
            contentItem: Row {
                spacing: 12

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "settings"
                    color: Qt.alpha(Theme.colors.onSurface, 0.7)
                }

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Inställningar"
                    color: Theme.colors.onSurface
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
        }

        IconButton {
            id: themeButton

            objectName: "themeButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            iconName: sidebar.offersLight ? "light_mode" : "dark_mode"
            iconColor: Qt.alpha(Theme.colors.onSurface, 0.8)
            tip: sidebar.offersLight ? "Byt till ljust läge" : "Byt till mörkt läge"
            onClicked: sidebar._toggleTheme()
        }
    }
}
