// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The settings screen's top bar: back, the title and "Spara".
Rectangle {
    id: bar

    signal backRequested()
    signal saveRequested()

    implicitHeight: 64
    color: Theme.appBar.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 12
        spacing: 4

        IconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            tip: "Tillbaka"
            onClicked: bar.backRequested()
        }
        Label {
            objectName: "settingsTitle"
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
            text: "Inställningar"
            elide: Text.ElideRight
            color: Theme.colors.onSurface
            font: Theme.appBar.title.font
        }
        TextButton {
            objectName: "saveButton"
            text: "Spara"
            iconName: "check"
            onClicked: bar.saveRequested()
        }
    }
}
