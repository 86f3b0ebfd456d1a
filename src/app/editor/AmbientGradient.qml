// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The page with a faint glow of the primary colour near the top left corner; decoration only.
// Drawn dithered, so the faint gradient shows no bands.
GlowBackground {
    enabled: false
    baseColor: Theme.pageBackground
    glows: [{ x: 140, y: 40, radius: 640, color: Qt.alpha(Theme.colors.primary, 0.08) }]
}
