// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// Title, count and subtitle; the search field; the empty-trash action. Wide: one row; narrow:
// the search field on a second row across the full width. Where a wide bar is short of room the
// search field gives way first: it narrows down to `minimumSearchWidth`, then moves to the second
// row, so that the title and its subtitle keep `minimumTitleWidth`.
Item {
    id: bar

    required property string title
    required property string subtitle
    required property bool wide
    required property bool showMenu
    // Where the sync indicator opens the login screen.
    required property StackView navigation
    readonly property bool showEmptyTrash: AppState.showTrash && AppState.trashCount > 0
    readonly property alias searchField: searchField
    // The title's own width with its count, up to a limit beyond which a long tag name is cut.
    readonly property real minimumTitleWidth: Math.min(titleText.implicitWidth + badge.width + 10, 360)
    readonly property real minimumSearchWidth: 220
    // The room a search field beside the title would have.
    readonly property real _searchRoom: trailing.x - 12 - titleBlock.x - minimumTitleWidth - titleBlock.anchors.rightMargin
    readonly property bool oneRow: wide && _searchRoom >= minimumSearchWidth

    signal menu()
    signal emptyTrashRequested()

    objectName: "topBar"
    implicitHeight: oneRow ? 100 : 140

    Row {
        id: leading

        anchors.left: parent.left
        anchors.leftMargin: bar.showMenu ? 16 : 24
        anchors.top: parent.top
        anchors.topMargin: bar.wide ? 28 : 20
        spacing: 8

        IconButton {
            objectName: "menuButton"
            Accessible.name: "Meny"
            visible: bar.showMenu
            iconName: "menu"
            onClicked: bar.menu()
        }
    }

    Column {
        id: titleBlock

        anchors.left: leading.right
        anchors.leftMargin: bar.showMenu ? 6 : 0
        anchors.right: bar.oneRow ? searchField.left : trailing.left
        anchors.rightMargin: 20
        anchors.top: leading.top
        anchors.topMargin: -2
        spacing: 4

        Row {
            spacing: 10
            width: parent.width

            Item {
                id: titleBox

            Accessible.role: Accessible.Heading
            Accessible.name: bar.title

                width: Math.min(titleText.implicitWidth, parent.width - badge.width - 10)
                height: titleText.implicitHeight

                Label {
                    id: titleText

                    objectName: "dashboardTitle"
                    width: parent.width
                    visible: false
                    text: bar.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: bar.wide ? 28 : 24
                    font.weight: Font.Bold
                    font.letterSpacing: -0.4
                }

                Effects.LinearGradient {
                    anchors.fill: titleText
                    source: titleText
                    start: Qt.point(0, 0)
                    end: Qt.point(width, 0)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.dark ? Theme.titleLavender : Theme.titleInk }
                        GradientStop { position: 1; color: Theme.dark ? Theme.titleLilac : Theme.colors.primary }
                    }
                }
            }

            Rectangle {
                id: badge

                anchors.verticalCenter: titleBox.verticalCenter
                width: badgeText.width + 16
                height: 22
                radius: 11
                color: Qt.alpha(Theme.colors.primary, 0.13)

                TabularText {
                    id: badgeText

                    objectName: "countBadge"
                    Accessible.name: AppState.notes.count === 1 ? "1 anteckning" : AppState.notes.count + " anteckningar"
                    anchors.centerIn: parent
                    text: String(AppState.notes.count)
                    color: Theme.colors.primary
                    font: Theme.text.labelMedium.font
                }
            }
        }

        Label {
            objectName: "dashboardSubtitle"
            width: parent.width
            text: bar.subtitle
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.alpha(Theme.colors.onSurface, 0.55)
            font: Theme.text.bodyMedium.font
        }
    }

    SearchField {
        id: searchField

        // Placed by position rather than anchors: anchors switched on and off with the layout keep
        // the width the last pair of them gave.
        x: bar.oneRow ? trailing.x - 12 - width : 24
        y: bar.oneRow ? leading.y : titleBlock.y + titleBlock.height + 14
        width: bar.oneRow ? Math.min(360, bar._searchRoom) : bar.width - 48
    }

    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: bar.showEmptyTrash ? 20 : 16
        anchors.top: leading.top
        spacing: 4

        SyncIndicator {
            navigation: bar.navigation
        }

        IconButton {
            objectName: "emptyTrashButton"
            visible: bar.showEmptyTrash
            size: "large"
            danger: true
            iconName: "delete_forever"
            tip: "Töm papperskorg"
            onClicked: bar.emptyTrashRequested()
        }
    }
}
