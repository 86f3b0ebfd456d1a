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
