// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A tooltip in the application's look: dark in both themes, with small white text.
ToolTip {
    id: tip

    delay: 400
    leftPadding: Theme.tooltip.paddingHorizontal
    rightPadding: Theme.tooltip.paddingHorizontal
    topPadding: Theme.tooltip.paddingVertical
    bottomPadding: Theme.tooltip.paddingVertical
    background: Rectangle {
        radius: Theme.tooltip.radius
        color: Theme.tooltip.background
    }
    contentItem: Label {
        text: tip.text
        color: Theme.tooltip.text.color
        font: Theme.tooltip.text.font
    }
}
