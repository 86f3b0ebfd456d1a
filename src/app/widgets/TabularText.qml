// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A short text whose digits all take the same width, so a changing number does not make the
// characters after it jump. Everything but the digits keeps its natural width.
Row {
    id: root

    property string text
    property color color: Theme.colors.onSurface
    property font font: Theme.text.labelMedium.font

    TextMetrics {
        id: digit

        font: root.font
        text: "0"
    }

    Repeater {
        model: root.text.split("")

        // Plain Text, not Label: these cells are remade whenever the text changes, and a screen
        // reader is to meet none of them, one character each.
        Text {
            required property string modelData

            width: /[0-9]/.test(modelData) ? digit.advanceWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            color: root.color
            font: root.font
        }
    }
}
