pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A round, borderless button showing one icon, with a tooltip when `tip` is set.
AbstractButton {
    id: iconButton

    property string iconPath
    property color iconColor: Theme.colors.onSurface
    property string tip

    implicitWidth: 40
    implicitHeight: 40
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 500
    ToolTip.text: tip
    background: Rectangle {
        radius: width / 2
        color: iconButton.down ? Qt.alpha(Theme.colors.onSurface, 0.14)
                               : iconButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
    }
    contentItem: Item {
        PathIcon {
            anchors.centerIn: parent
            path: iconButton.iconPath
            color: iconButton.iconColor
        }
    }
}
