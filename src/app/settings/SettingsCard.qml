// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Ombrel

// A bordered card that lays out its children in one column.
Rectangle {
    default property alias content: cardColumn.data

    Layout.fillWidth: true
    implicitHeight: cardColumn.implicitHeight + 32
    radius: 14
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.outline

    ColumnLayout {
        id: cardColumn

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0
    }
}
