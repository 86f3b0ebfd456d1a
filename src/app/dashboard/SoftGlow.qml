pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes

// A radial glow of one colour, fading out at `radius` from its centre; fills its parent.
Shape {
    id: glow

    property real centerX
    property real centerY
    property real radius
    property color color

    anchors.fill: parent

    ShapePath {
        strokeColor: "transparent"
        startX: 0
        startY: 0
        fillGradient: RadialGradient {
            centerX: glow.centerX
            centerY: glow.centerY
            centerRadius: glow.radius
            focalX: glow.centerX
            focalY: glow.centerY
            GradientStop { position: 0; color: glow.color }
            GradientStop { position: 1; color: Qt.alpha(glow.color, 0) }
        }

        PathLine { x: glow.width; y: 0 }
        PathLine { x: glow.width; y: glow.height }
        PathLine { x: 0; y: glow.height }
        PathLine { x: 0; y: 0 }
    }
}
