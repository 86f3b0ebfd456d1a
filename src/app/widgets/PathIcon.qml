pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Ombrel

// An icon given as 24×24 SVG path data, drawn in one colour at the given size.
Shape {
    id: icon

    property string path
    property color color: Theme.colors.onSurface
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        scale: Qt.size(icon.size / 24, icon.size / 24)
        fillColor: icon.color
        fillRule: ShapePath.OddEvenFill
        strokeColor: "transparent"
        PathSvg { path: icon.path }
    }
}
