pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A removable tag chip: the tag in its own colour (the tag colour rule, with the theme's primary
// colour as fallback) on a soft gradient of the same colour, and a close button that emits
// remove(). The rest of the chip does nothing on a tap.
Rectangle {
    id: pill

    // The tag text, without "#".
    property string tag
    readonly property color tagColor: Theme.accentForTag(tag, Theme.colors.primary)

    signal remove()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: 8
    border.width: 0.8
    border.color: Qt.alpha(tagColor, 0.32)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(pill.tagColor, 0.20) }
        GradientStop { position: 1; color: Qt.alpha(pill.tagColor, 0.08) }
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 6

        Text {
            objectName: "tagText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.tag
            color: pill.tagColor
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.2
        }

        Item {
            id: closeButton

            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13

            Repeater {
                model: [45, -45]

                Rectangle {
                    required property int modelData

                    anchors.centerIn: parent
                    width: 10
                    height: 1.6
                    radius: 0.8
                    rotation: modelData
                    color: pill.tagColor
                    antialiasing: true
                }
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: pill.remove()
            }
        }
    }
}
