// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// Marks the item the keyboard stands on: a ring in the primary colour just outside its parent. Show
// it while the parent has keyboard focus (a control's visualFocus), never for a click.
Rectangle {
    // The parent's corner radius; the ring follows it at its distance.
    property real parentRadius: 10

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    radius: parentRadius + 4
    color: "transparent"
    border.width: 2
    border.color: Theme.colors.primary
}
