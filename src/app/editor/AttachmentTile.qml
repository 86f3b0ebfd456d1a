// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Ombrel

// One attached image: the image read from disk (or "Bilden hittas inte" when the file is gone) and a
// remove button that appears while the pointer is over the tile, and always on touch platforms.
Item {
    id: tile

    // The editor that resolves the link.
    required property NoteEditor editor
    // One link exactly as the note stores it.
    required property string path
    // Whether the file exists is decided anew on every rebuild of the editor's content: the binding
    // reads `revision` for that (it never drops below zero).
    readonly property bool _exists: editor.revision >= 0 && editor.attachmentExists(path)
    readonly property bool _shown: _exists && image.status !== Image.Error
    readonly property bool hovered: hover.hovered
    readonly property bool _touch: Qt.platform.os === "android" || Qt.platform.os === "ios"

    signal remove()

    objectName: "attachmentTile"
    Accessible.role: Accessible.Graphic
    Accessible.name: _exists ? "Bild " + path : "Bilden hittas inte: " + path
    implicitHeight: frame.height + 14

    HoverHandler { id: hover }

    Rectangle {
        id: frame

        width: tile.width
        height: tile._shown && image.implicitWidth > 0
                ? Math.round(width * image.implicitHeight / image.implicitWidth) : 100
        radius: 12
        color: Theme.colors.surface

        Image {
            id: image

            objectName: "attachmentImage"
            anchors.fill: parent
            visible: false
            source: tile._exists ? tile.editor.attachmentUrl(tile.path) : ""
            sourceSize.width: 1800
            fillMode: Image.PreserveAspectFit
            asynchronous: false
            smooth: true
            mipmap: true
        }

        OpacityMask {
            anchors.fill: parent
            visible: tile._shown
            source: image
            maskSource: Rectangle {
                width: frame.width
                height: frame.height
                radius: frame.radius
            }
        }

        Label {
            objectName: "missingText"
            anchors.centerIn: parent
            visible: !tile._shown
            text: tile._exists ? "Bilden kan inte visas" : "Bilden hittas inte"
            color: Qt.alpha(Theme.colors.onSurface, 0.5)
            font.pixelSize: 13
        }

        Rectangle {
            anchors.fill: parent
            radius: frame.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.outline
        }
    }

    AbstractButton {
        id: removeButton

        objectName: "removeImageButton"
        Accessible.name: "Ta bort bild"
        Accessible.onPressAction: clicked()
        anchors.top: frame.top
        anchors.right: frame.right
        anchors.topMargin: 10
        anchors.rightMargin: 10
        implicitWidth: 30
        implicitHeight: 30
        opacity: tile.hovered || tile._touch ? 1 : 0
        onClicked: tile.remove()

        Behavior on opacity { NumberAnimation { duration: 140 } }

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, removeButton.down ? 0.75 : 0.6)
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                size: 18
                name: "close"
                color: "white"
            }
        }
    }
}
