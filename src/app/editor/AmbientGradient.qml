pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Ombrel

// A faint glow of the primary colour near the top left corner; decoration only.
Shape {
    id: ambient

    ShapePath {
        strokeColor: "transparent"
        startX: 0
        startY: 0
        fillGradient: RadialGradient {
            centerX: 140
            centerY: 40
            centerRadius: 640
            focalX: centerX
            focalY: centerY
            GradientStop { position: 0; color: Qt.alpha(Theme.colors.primary, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
        PathLine { x: ambient.width; y: 0 }
        PathLine { x: ambient.width; y: ambient.height }
        PathLine { x: 0; y: ambient.height }
        PathLine { x: 0; y: 0 }
    }
}
