// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A removable tag chip: the tag in its own colour (the tag colour rule, with the theme's primary
// colour as fallback) on a soft gradient of the same colour, and a close button that emits
// remove(). The rest of the chip does nothing on a tap. The close button takes the keyboard's focus
// on Tab; Enter, Space and Delete remove the tag.
Rectangle {
    id: pill

    // The tag text, without "#".
    property string tag
    readonly property color tagColor: Theme.accentForTag(tag, Theme.colors.primary)
    // The keyboard stands on the close button.
    readonly property bool keyboardFocus: closeButton.activeFocus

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

        Label {
            objectName: "tagText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.tag
            color: pill.tagColor
            // A chip's text is bold, which no label style is.
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.2
        }

        AbstractButton {
            id: closeButton

            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            padding: 0
            Accessible.name: "Ta bort taggen " + pill.tag
            Accessible.onPressAction: clicked()
            // Space clicks; Enter and Delete remove the tag as well.
            Keys.onReturnPressed: pill.remove()
            Keys.onEnterPressed: pill.remove()
            Keys.onDeletePressed: pill.remove()
            onClicked: pill.remove()
            background: null
            contentItem: Item {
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
            }

            FocusRing {
                visible: closeButton.visualFocus
                parentRadius: 4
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
