// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A round, borderless button showing one icon by name, with the application's tooltip when `tip`
// is set. A screen reader names it by `tip`, what the button does; a button without a tooltip sets
// `Accessible.name` itself. `size` is "small" (30, inside a field), "medium" (40, the default) or
// "large" (44); `danger` paints the icon and its tint red, for an action that destroys.
AbstractButton {
    id: iconButton

    property string iconName
    property string size: "medium"
    property bool danger: false
    property color iconColor: danger ? Theme.dangerRed : Theme.colors.onSurface
    property string tip
    readonly property var _metrics: ({
        small: { box: 30, icon: 16 },
        medium: { box: 40, icon: 20 },
        large: { box: 44, icon: 22 }
    })[size]

    hoverEnabled: true
    Accessible.name: tip
    // Qt 6.4 does not turn a screen reader's press into a click; the button does it itself.
    Accessible.onPressAction: clicked()
    implicitWidth: _metrics.box
    implicitHeight: _metrics.box
    background: Rectangle {
        radius: width / 2
        color: Theme.stateTint(iconButton.danger ? Theme.dangerRed : Theme.colors.onSurface,
                               iconButton.hovered, iconButton.down)
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: iconButton.iconName
            size: iconButton._metrics.icon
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
