// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A button on a soft tinted pill with an icon before its text.
AbstractButton {
    id: tonal

    property string iconName

    Accessible.name: text
    Accessible.onPressAction: clicked()
    opacity: enabled ? 1 : 0.45
    padding: 10
    leftPadding: 14
    rightPadding: 18
    background: Rectangle {
        radius: 20
        color: tonal.down ? Qt.darker(Theme.colors.secondaryContainer, 1.12)
                          : tonal.hovered ? Qt.darker(Theme.colors.secondaryContainer, 1.05) : Theme.colors.secondaryContainer

        FocusRing {
            visible: tonal.visualFocus
            parentRadius: 20
        }
    }
    contentItem: Row {
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
            name: tonal.iconName
            color: Theme.colors.onSurface
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: tonal.text
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
}
