import QtQuick
import QtQuick.Controls

// A tooltip in the application's look: dark in both themes, with small white text.
ToolTip {
    id: tip

    delay: 400
    leftPadding: theme.tooltip.paddingHorizontal
    rightPadding: theme.tooltip.paddingHorizontal
    topPadding: theme.tooltip.paddingVertical
    bottomPadding: theme.tooltip.paddingVertical
    background: Rectangle {
        radius: theme.tooltip.radius
        color: theme.tooltip.background
    }
    contentItem: Text {
        text: tip.text
        color: theme.tooltip.text.color
        font: theme.tooltip.text.font
    }
}
