// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The note files that could not be read: a sheet from the bottom with each file's name and reason.
BottomSheet {
    id: sheet

    readonly property int count: AppState.unreadableFiles.length

    objectName: "unreadableFilesSheet"
    heading: count === 1 ? "1 anteckningsfil kunde inte läsas" : count + " anteckningsfiler kunde inte läsas"

    Column {
        id: sheetColumn

        width: sheet.columnWidth
        spacing: 12

        Label {
            x: 24
            width: parent.width - 48
            text: "Filerna ligger kvar orörda i mappen notes. Rätta dem i en textredigerare så dyker anteckningarna upp här."
            wrapMode: Text.Wrap
            color: Theme.colors.onSurfaceVariant
            font: Theme.text.bodyMedium.font
        }

        Repeater {
            objectName: "unreadableFilesList"
            model: AppState.unreadableFiles

            delegate: Column {
                required property var modelData

                x: 24
                width: sheetColumn.width - 48
                spacing: 2

                Label {
                    objectName: "unreadableFileName"
                    width: parent.width
                    text: parent.modelData.name
                    wrapMode: Text.WrapAnywhere
                    color: Theme.colors.onSurface
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }

                Label {
                    objectName: "unreadableFileReason"
                    width: parent.width
                    text: parent.modelData.reason
                    wrapMode: Text.Wrap
                    color: Theme.colors.onSurfaceVariant
                    font.family: Theme.monoFontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
