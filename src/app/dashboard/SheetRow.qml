// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// One choice of a bottom sheet: an icon and a label, red when the choice destroys something.
ItemDelegate {
    id: sheetRow

    property string iconName
    property string label
    property bool danger

    hoverEnabled: true
    Accessible.name: label
    Accessible.onPressAction: clicked()
    width: parent.width
    height: 52
    leftPadding: 24
    focusPolicy: Qt.StrongFocus
    background: Rectangle {
        color: Theme.stateTint(Theme.colors.onSurface, sheetRow.hovered, sheetRow.down)
    }

    FocusRing {
        anchors.margins: 2
        parentRadius: 4
        visible: sheetRow.visualFocus
    }

    contentItem: Row {
        spacing: 16

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: sheetRow.iconName
            color: sheetRow.danger ? Theme.dangerRed : Theme.colors.onSurface
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: sheetRow.label
            color: sheetRow.danger ? Theme.dangerRed : Theme.colors.onSurface
            font.pixelSize: 15
        }
    }
}
