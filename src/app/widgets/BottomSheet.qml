// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A sheet sliding up from the bottom of the window over the dimmed page: rounded at the top, with a
// handle and, when `heading` is set, a heading; its content (the children) follows in a column at
// most 560 wide, centred, and scrolls once the sheet reaches 70 % of the window's height. It opens
// only when asked, never by a drag from the window's edge; Escape, a press on the dimmed window or
// a drag downward closes it. It takes the keyboard while open.
Drawer {
    id: sheet

    property string heading
    // The width the content has to fill.
    readonly property real columnWidth: column.width
    default property alias content: body.data

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight, (parent ? parent.height : 600) * 0.7)
    modal: true
    focus: true
    dragMargin: 0
    padding: 0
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

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            width: Math.min(560, sheet.width)
            x: (sheet.width - width) / 2
            topPadding: 12
            bottomPadding: 20
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Qt.alpha(Theme.colors.onSurface, 0.2)
            }

            Label {
                objectName: "sheetHeading"
                x: 24
                width: parent.width - 48
                visible: sheet.heading.length > 0
                text: sheet.heading
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                font: Theme.text.titleMedium.font
                Accessible.role: Accessible.Heading
            }

            Column {
                id: body

                width: parent.width
                spacing: 12
            }
        }
    }
}
