// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The top bar's switch between editing and reading: it names the mode a click leads to.
AbstractButton {
    id: button

    property bool reading: false

    text: reading ? "Redigera" : "Läsläge"
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: clicked()
    implicitHeight: 32
    implicitWidth: implicitContentWidth + 28
    background: Rectangle {
        radius: height / 2
        color: button.down ? Qt.alpha(Theme.colors.primary, 0.2)
                           : button.hovered ? Qt.alpha(Theme.colors.primary, 0.14) : Qt.alpha(Theme.colors.primary, 0.08)
    }
    contentItem: Label {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.primary
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    FocusRing {
        visible: button.visualFocus
        parentRadius: button.height / 2
    }

    HintToolTip {
        visible: button.hovered
        text: "Ctrl+E"
    }
}
