pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A small read-only tag pill: "#" and the tag, bold, in its colour on the same colour at 13 %.
Item {
    id: pill

    // The tag text, without "#".
    property string tag
    property color color: Theme.colors.primary

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 22

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.alpha(pill.color, 0.13)
    }

    Text {
        id: label

        objectName: "pillText"
        anchors.centerIn: parent
        text: "#" + pill.tag
        color: pill.color
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
