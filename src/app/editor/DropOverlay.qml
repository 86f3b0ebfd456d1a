// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// Shown while image files are dragged over the editor; takes no pointer input.
Rectangle {
    color: Qt.alpha(Theme.colors.primary, 0.12)

    Effects.RectangularGlow {
        anchors.fill: card
        glowRadius: 24
        spread: 0.1
        cornerRadius: card.radius + glowRadius
        color: Qt.alpha(Theme.colors.primary, 0.4)
    }

    Rectangle {
        id: card

        anchors.centerIn: parent
        width: cardContent.implicitWidth + 56
        height: cardContent.implicitHeight + 44
        radius: 18
        color: Theme.colors.surface
        border.width: 1.5
        border.color: Theme.colors.primary

        Column {
            id: cardContent

            anchors.centerIn: parent
            spacing: 10

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 36
                name: "download"
                color: Theme.colors.primary
            }
            Label {
                text: "Släpp bilden här"
                color: Theme.colors.primary
                font: Theme.text.titleMedium.font
            }
        }
    }
}
