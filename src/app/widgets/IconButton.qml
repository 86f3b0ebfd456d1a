// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A round, borderless button showing one icon by name, with the application's tooltip when `tip`
// is set. A screen reader names it by `tip`, what the button does.
AbstractButton {
    id: iconButton

    property string iconName
    property color iconColor: Theme.colors.onSurface
    property string tip

    hoverEnabled: true
    Accessible.name: tip
    // Qt 6.4 does not turn a screen reader's press into a click; the button does it itself.
    Accessible.onPressAction: clicked()
    implicitWidth: 40
    implicitHeight: 40
    background: Rectangle {
        radius: width / 2
        color: iconButton.down ? Qt.alpha(Theme.colors.onSurface, 0.14)
                               : iconButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: iconButton.iconName
            color: iconButton.iconColor
        }
    }

    FocusRing {
        visible: iconButton.visualFocus
        parentRadius: iconButton.width / 2
    }

    HintToolTip {
        objectName: "hintToolTip"
        visible: iconButton.hovered && iconButton.tip.length > 0
        text: iconButton.tip
    }
}
