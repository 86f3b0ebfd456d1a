// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A short message floating at the bottom of its parent, with an optional action, kept clear of the
// bottom `clearance` pixels. A message hides by itself after four seconds, one with an action after
// ten, or when the action is pressed or another message replaces it.
Rectangle {
    id: bar

    property string message
    property string actionText
    property var _action: null
    // What the screen on top keeps at its bottom edge (a button), which the message stays above.
    property real clearance: 0

    function show(text: string, actionText: string, action: var) {
        message = text
        bar.actionText = actionText || ""
        _action = action || null
        opacity = 1
        hideTimer.interval = bar.actionText === "" ? 4000 : 10000
        hideTimer.restart()
    }

    function hide() {
        opacity = 0
        _action = null
        hideTimer.stop()
    }

    objectName: "messageBar"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24 + clearance
    width: Math.min(520, parent.width - 32)
    height: Math.max(48, text.implicitHeight + 28)
    radius: Theme.snackBar.radius
    color: Theme.snackBar.background
    border.width: 1
    border.color: Theme.colors.outline
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 180 } }

    Label {
        id: text

        objectName: "messageText"
        anchors.left: parent.left
        anchors.right: actionButton.visible ? actionButton.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        text: bar.message
        wrapMode: Text.Wrap
        color: Theme.snackBar.text.color
        font: Theme.snackBar.text.font
    }

    TextButton {
        id: actionButton

        objectName: "messageAction"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.actionText !== ""
        text: bar.actionText
        onClicked: {
            const action = bar._action
            bar.hide()
            if (action)
                action()
        }
    }

    Timer {
        id: hideTimer

        objectName: "hideTimer"
        onTriggered: bar.hide()
    }
}
