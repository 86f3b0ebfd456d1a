pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// Two soft glows over the page: primary from the top left, pink from beyond the right edge.
Item {
    id: background

    readonly property real shortSide: Math.min(width, height)

    enabled: false

    SoftGlow {
        centerX: background.width * 0.15
        centerY: 0
        radius: background.shortSide * 1.3
        color: Qt.alpha(Theme.colors.primary, Theme.dark ? 0.16 : 0.08)
    }

    SoftGlow {
        centerX: background.width * 1.05
        centerY: background.height * 0.7
        radius: background.shortSide * 1.1
        color: Qt.alpha(Theme.glowPink, Theme.dark ? 0.10 : 0.05)
    }
}
