// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import "icons.js" as Icons
import Ombrel

// One of the application's icons by name (the outlines are in icons.js), drawn at the given size.
Item {
    id: icon

    property string name
    property real size: 20
    property color color: Theme.colors.onSurface

    implicitWidth: size
    implicitHeight: size

    // The shape lives only while the icon is in a window. Qt 6.4's software renderer of shapes
    // keeps a pointer to the scene node it drew into; when the icon leaves the window (a sheet or
    // menu that closes takes its items out) that node is freed, and a new one made at the same
    // address when it comes back is taken for the old one, so the shape draws nothing or crashes.
    // A new shape starts with no node.
    Repeater {
        model: icon.Window.window !== null ? 1 : 0

        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            layer.smooth: true

            ShapePath {
                scale: Qt.size(icon.size / 24, icon.size / 24)
                fillColor: icon.color
                fillRule: ShapePath.OddEvenFill
                strokeColor: "transparent"
                PathSvg { path: Icons.paths[icon.name] || "" }
            }
        }
    }
}
