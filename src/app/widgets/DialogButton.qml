pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A dialog's text button; `filled` marks the one that carries out the dialog's action.
AbstractButton {
    id: button

    property bool filled: false

    implicitHeight: 44
    leftPadding: 18
    rightPadding: 18
    background: Rectangle {
        radius: button.filled ? Theme.filledButton.radius : Theme.textButton.radius
        color: button.filled ? (button.down ? Qt.darker(Theme.filledButton.background, 1.15) : Theme.filledButton.background)
                             : button.down ? Qt.alpha(Theme.colors.primary, 0.16)
                                           : button.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
    }
    contentItem: Text {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.filled ? Theme.filledButton.foreground : Theme.textButton.foreground
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
}
