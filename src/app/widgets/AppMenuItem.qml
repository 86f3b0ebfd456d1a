// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// An entry of an AppMenu: an icon and a label, both in `colour` unless the icon has a colour of its
// own; `danger` paints both red, for an action that destroys.
MenuItem {
    id: item

    property string iconName
    property bool danger: false
    property color colour: danger ? Theme.dangerRed : Theme.colors.onSurface
    property color iconColour: colour

    implicitHeight: 48
    leftPadding: 12
    rightPadding: 16
    background: Rectangle {
        radius: 8
        color: item.highlighted ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
    }
    contentItem: Row {
        spacing: 12

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: item.iconName
            color: item.iconColour
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            color: item.colour
            font: Theme.text.bodyMedium.font
        }
    }
}
