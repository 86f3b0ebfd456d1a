// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A dialog's text button; `filled` marks the one that carries out the dialog's action, `danger`
// paints it red.
AbstractButton {
    id: button

    property bool filled: false
    property bool danger: false
    readonly property color _fill: danger ? Theme.dangerRed : Theme.filledButton.background

    Accessible.name: text
    Accessible.onPressAction: clicked()
    implicitHeight: 44
    leftPadding: 18
    rightPadding: 18
    background: Rectangle {
        radius: button.filled ? Theme.filledButton.radius : Theme.textButton.radius
        color: button.filled ? (button.down ? Qt.darker(button._fill, 1.15) : button._fill)
                             : button.down ? Qt.alpha(Theme.colors.primary, 0.16)
                                           : button.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
    }
    contentItem: Text {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: !button.filled ? Theme.textButton.foreground : button.danger ? "white" : Theme.filledButton.foreground
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
}
