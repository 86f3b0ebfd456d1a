// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Ombrel

// A small spinning ring for work under way, drawn in one colour.
Item {
    id: ring

    property color color: Theme.colors.primary
    property real size: 16
    property real lineWidth: 2

    implicitWidth: size
    implicitHeight: size

    // Made anew whenever the ring comes into a window, for the reason Icon gives.
    Repeater {
        model: ring.Window.window !== null ? 1 : 0

        Shape {
            objectName: "ringShape"
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4

            ShapePath {
                strokeColor: ring.color
                strokeWidth: ring.lineWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap

                PathAngleArc {
                    centerX: ring.size / 2
                    centerY: ring.size / 2
                    radiusX: (ring.size - ring.lineWidth) / 2
                    radiusY: (ring.size - ring.lineWidth) / 2
                    startAngle: 0
                    sweepAngle: 270
                }
            }

            // A plain animation rather than an animator: an animator that starts while its item is
            // hidden, as the sync pill's ring is until work begins, never turns once it is shown.
            NumberAnimation on rotation {
                objectName: "spin"
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: ring.visible
            }
        }
    }
}
