// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// "Ny anteckning": a violet gradient button with a soft glow.
Item {
    id: button

    signal clicked()

    objectName: "newNoteButton"
    Accessible.role: Accessible.Button
    Accessible.name: "Ny anteckning"
    Accessible.onPressAction: clicked()
    width: fabRow.implicitWidth + 40
    height: 52

    Effects.RectangularGlow {
        anchors.fill: fab
        anchors.topMargin: 6
        glowRadius: 16
        spread: 0.1
        cornerRadius: 16 + glowRadius
        color: Qt.alpha(Theme.colors.primary, 0.45)
    }

    // The button's shape, painted by the gradient beside it from the top left to the bottom right.
    Rectangle {
        id: fab

        anchors.fill: parent
        radius: 16
        visible: false
    }

    Effects.LinearGradient {
        objectName: "fabGradient"
        anchors.fill: parent
        source: fab
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: fabArea.pressed ? Qt.darker(Theme.brandVioletLight, 1.1) : Theme.brandVioletLight }
            GradientStop { position: 1; color: fabArea.pressed ? Qt.darker(Theme.brandVioletDeep, 1.1) : Theme.brandVioletDeep }
        }
    }

    Item {
        anchors.fill: parent

        Row {
            id: fabRow

            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 22
                color: "white"
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Ny anteckning"
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }

        MouseArea {
            id: fabArea

            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
