// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The note files that could not be read: a sheet from the bottom with each file's name and reason.
Drawer {
    id: sheet

    readonly property int count: AppState.unreadableFiles.length

    objectName: "unreadableFilesSheet"
    edge: Qt.BottomEdge
    height: Math.min(sheetColumn.implicitHeight, (parent ? parent.height : 600) * 0.7)
    modal: true
    dragMargin: 0
    padding: 0
    background: Rectangle {
        color: Theme.colors.surface
        radius: 20

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: sheetColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sheetColumn

            width: Math.min(560, sheet.width)
            x: (sheet.width - width) / 2
            topPadding: 12
            bottomPadding: 20
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Qt.alpha(Theme.colors.onSurface, 0.2)
            }

            Label {
                objectName: "unreadableFilesHeading"
                x: 24
                width: parent.width - 48
                text: sheet.count === 1 ? "1 anteckningsfil kunde inte läsas"
                                        : sheet.count + " anteckningsfiler kunde inte läsas"
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                font: Theme.text.titleMedium.font
                Accessible.role: Accessible.Heading
            }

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
}
