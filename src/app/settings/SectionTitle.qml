// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The upper-case heading above a settings card.
Label {
    property string label

    Layout.leftMargin: 4
    Layout.bottomMargin: 8
    text: label.toUpperCase()
    color: Qt.alpha(Theme.colors.onSurface, 0.55)
    // Small spaced capitals, bolder than any label style.
    font.pixelSize: 11
    font.weight: Font.Bold
    font.letterSpacing: 1.4
}
