// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// A screen's top bar: the back button, the screen's title when `title` is set, and the screen's own
// controls (the children) after it, in one row. Without a title the controls follow the back button.
Rectangle {
    id: bar

    property string title
    // The title's label, for a screen that names it.
    property alias titleLabel: titleLabel
    default property alias controls: row.data

    signal backRequested()

    implicitHeight: 64
    color: Theme.appBar.background

    RowLayout {
        id: row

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
            id: titleLabel

            Layout.fillWidth: true
            visible: bar.title.length > 0
            Accessible.role: Accessible.Heading
            text: bar.title
            elide: Text.ElideRight
            color: Theme.appBar.title.color
            font: Theme.appBar.title.font
        }
    }
}
