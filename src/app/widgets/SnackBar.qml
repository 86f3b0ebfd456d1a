pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A short message at the bottom of its parent that hides itself after four seconds.
Rectangle {
    id: snack

    property string message

    function show(text: string) {
        message = text
        opacity = 1
        hideTimer.restart()
    }

    objectName: "snackBar"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    width: Math.min(560, parent.width - 32)
    height: snackText.implicitHeight + 28
    radius: Theme.snackBar.radius
    color: Theme.snackBar.background
    border.width: 1
    border.color: Theme.colors.outline
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 180 } }

    Text {
        id: snackText

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        text: snack.message
        wrapMode: Text.Wrap
        color: Theme.snackBar.text.color
        font: Theme.snackBar.text.font
    }

    Timer {
        id: hideTimer

        interval: 4000
        onTriggered: snack.opacity = 0
    }
}
