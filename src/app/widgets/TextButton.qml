// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A button with a text and, when `iconName` is set, an icon before it. `variant` is "filled" (the
// action a screen or dialog is for), "tonal" (on a soft pill), "outlined" or "text" (the default);
// `danger` paints it red, for an action that destroys. While `busy` the button waits: a ring takes
// the place of its text and it cannot be pressed.
AbstractButton {
    id: button

    property string variant: "text"
    property string iconName
    property bool busy: false
    property bool danger: false
    readonly property bool _filled: variant === "filled"
    readonly property bool _tonal: variant === "tonal"
    readonly property real _radius: _filled ? Theme.filledButton.radius : _tonal ? 20 : Theme.textButton.radius
    readonly property color _foreground: _filled ? (danger ? "white" : Theme.filledButton.foreground)
                                         : danger ? Theme.dangerRed
                                         : _tonal ? Theme.colors.onSurface : Theme.textButton.foreground

    enabled: !busy
    hoverEnabled: true
    opacity: enabled || busy ? 1 : 0.45
    Accessible.name: text
    // Qt 6.4 does not turn a screen reader's press into a click; the button does it itself.
    Accessible.onPressAction: clicked()
    implicitHeight: 40
    leftPadding: iconName.length > 0 ? 14 : 18
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        radius: button._radius
        color: button._filled ? (button.danger ? Theme.dangerRed : Theme.filledButton.background)
             : button._tonal ? Theme.colors.secondaryContainer : "transparent"
        border.width: button.variant === "outlined" ? 1 : 0
        border.color: Theme.colors.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.stateTint(button._foreground, button.hovered, button.down)
        }

        FocusRing {
            visible: button.visualFocus
            parentRadius: button._radius
        }
    }
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content

            anchors.centerIn: parent
            visible: !button.busy
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName.length > 0
                size: 18
                name: button.iconName
                color: button._foreground
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button._foreground
                font: Theme.text.labelLarge.font
            }
        }
        ProgressRing {
            objectName: "busyRing"
            anchors.centerIn: parent
            visible: button.busy
            size: 18
            color: button._foreground
        }
    }
}
