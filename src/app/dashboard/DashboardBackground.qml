// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The page with two soft glows: primary from the top left, pink from beyond the right edge. Drawn
// dithered, so the wide, faint gradients show no bands.
GlowBackground {
    id: background

    readonly property real shortSide: Math.min(width, height)

    objectName: "dashboardBackground"
    enabled: false
    baseColor: Theme.pageBackground
    glows: [
        { x: width * 0.15, y: 0, radius: shortSide * 1.3,
          color: Qt.alpha(Theme.colors.primary, Theme.dark ? 0.16 : 0.08) },
        { x: width * 1.05, y: height * 0.7, radius: shortSide * 1.1,
          color: Qt.alpha(Theme.glowPink, Theme.dark ? 0.10 : 0.05) },
    ]
}
