// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// A label and a value in the mono font, optionally with a copy button.
RowLayout {
    id: row

    property string label
    property string value
    property bool copyable: false

    signal copyRequested()

    Layout.fillWidth: true
    Layout.minimumHeight: 40
    spacing: 8

    Label {
        Layout.preferredWidth: 140
        Layout.alignment: Qt.AlignVCenter
        text: row.label
        color: Qt.alpha(Theme.colors.onSurface, 0.7)
        font: Theme.text.bodyMedium.font
    }
    Label {
        objectName: "value"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.value
        wrapMode: Text.WrapAnywhere
        color: Theme.colors.onSurface
        font.family: Theme.monoFontFamily
        font.pixelSize: 13
    }
    IconButton {
        objectName: "copyButton"
        visible: row.copyable
        iconName: "content_copy"
        tip: "Kopiera"
        Accessible.name: "Kopiera " + row.label.toLowerCase()
        onClicked: row.copyRequested()
    }
}
