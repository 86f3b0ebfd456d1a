// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// Centred badge, heading and line: "no hits" while filtered, "no notes yet" otherwise.
Column {
    id: emptyState

    required property bool filtered

    objectName: "emptyState"
    spacing: 10

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        radius: 36
        color: Qt.alpha(Theme.colors.primary, 0.12)
        border.width: 1
        border.color: Qt.alpha(Theme.colors.primary, 0.25)

        Icon {
            anchors.centerIn: parent
            name: emptyState.filtered ? "search_off" : "bolt"
            size: 32
            color: Theme.colors.primary
        }
    }

    Item { width: 1; height: 6 }

    Label {
        objectName: "emptyHeading"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: emptyState.filtered ? "Inga träffar matchar dina filter" : "Inga anteckningar än"
        wrapMode: Text.Wrap
        color: Theme.colors.onSurface
        font: Theme.text.titleLarge.font
    }

    Label {
        objectName: "emptyText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: emptyState.filtered ? "Pröva att rensa filter eller söka på annat sätt."
                                  : "Skapa din första anteckning för att komma igång. Du kan skriva markdown, släppa in bilder eller importera en YouTube-video / webbsida."
        wrapMode: Text.Wrap
        lineHeight: 1.35
        color: Qt.alpha(Theme.colors.onSurface, 0.6)
        font: Theme.text.bodyMedium.font
    }
}
