// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A small read-only tag pill: "#" and the tag, bold, in its colour on the same colour at 13 %. A tag
// too long for `maximumWidth` is cut with "…".
Item {
    id: pill

    // The tag text, without "#".
    property string tag
    property color color: Theme.colors.primary
    property real maximumWidth: Infinity
    // What the pill stands on: the card's surface.
    property color surface: Theme.colors.surface
    readonly property color _fill: Qt.tint(surface, Qt.alpha(color, 0.13))

    implicitWidth: Math.min(label.implicitWidth + 14, maximumWidth)
    implicitHeight: 22

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: pill._fill
    }

    Label {
        id: label

        objectName: "pillText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, pill.width - 14)
        elide: Text.ElideRight
        text: "#" + pill.tag
        // Bold 11 px is text of normal size: WCAG AA asks 4.5:1 of it.
        color: Theme.readableOn(pill.color, pill._fill, 4.5)
        // A pill's text is bold, which no label style is.
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
