// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// Tells that some note files could not be read (they stay untouched in the notes folder), with a
// way to see each file's name and reason.
Rectangle {
    id: bar

    readonly property var files: AppState.unreadableFiles

    signal showRequested()

    objectName: "unreadableFilesBar"
    visible: files.length > 0
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    radius: 12
    color: Theme.colors.errorContainer

    Row {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        Label {
            objectName: "unreadableFilesText"
            width: row.width - showButton.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: bar.files.length === 1 ? "1 anteckningsfil kunde inte läsas"
                                         : bar.files.length + " anteckningsfiler kunde inte läsas"
            elide: Text.ElideRight
            color: Theme.colors.onErrorContainer
            font: Theme.text.bodyMedium.font
        }

        TextButton {
            id: showButton

            objectName: "unreadableFilesShow"
            text: "VISA"
            onClicked: bar.showRequested()
        }
    }
}
