// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The images attached to the note: a header with their number, then one tile per link with the
// image read from disk (or "Bilden hittas inte" when the file is gone) and a remove button that
// appears while the pointer is over the tile, and always on touch platforms.
ColumnLayout {
    id: section

    // The editor that resolves the links; its note's attachments are listed.
    required property NoteEditor editor
    readonly property var attachments: editor.attachments

    // Asks the editor to remove one link (it confirms first).
    signal remove(string link)

    spacing: 0

    RowLayout {
        spacing: 8

        Icon {
            size: 16
            name: "image"
            color: Qt.alpha(Theme.colors.onSurface, 0.55)
        }
        Label {
            text: "BIFOGADE BILDER"
            color: Qt.alpha(Theme.colors.onSurface, 0.55)
            // Small spaced capitals, bolder than any label style.
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.4
        }
        Rectangle {
            objectName: "attachmentCount"
            implicitWidth: Math.max(20, countText.implicitWidth + 12)
            implicitHeight: 18
            radius: 9
            color: Qt.alpha(Theme.colors.primary, 0.13)

            Label {
                id: countText

                objectName: "attachmentCountText"
                anchors.centerIn: parent
                text: section.attachments.length
                color: Theme.colors.primary
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }

    Item { Layout.preferredHeight: 12 }

    Repeater {
        model: section.attachments

        AttachmentTile {
            required property string modelData

            Layout.fillWidth: true
            editor: section.editor
            path: modelData
            onRemove: section.remove(modelData)
        }
    }
}
