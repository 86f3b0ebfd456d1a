import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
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

        PathIcon {
            size: 16
            path: "M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 13.5l2.5 3.01L14.5 12l4.5 6H5l3.5-4.5z"
            color: Qt.alpha(Theme.colors.onSurface, 0.55)
        }
        Text {
            text: "BIFOGADE BILDER"
            color: Qt.alpha(Theme.colors.onSurface, 0.55)
            font.family: Theme.fontFamily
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

            Text {
                id: countText

                objectName: "attachmentCountText"
                anchors.centerIn: parent
                text: section.attachments.length
                color: Theme.colors.primary
                font.family: Theme.fontFamily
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
            path: modelData
            onRemove: section.remove(modelData)
        }
    }

    component AttachmentTile: Item {
        id: tile

        // One link exactly as the note stores it.
        property string path
        // Whether the file exists is decided anew on every rebuild of the editor's content.
        readonly property bool _exists: section.editor.revision, section.editor.attachmentExists(path)
        readonly property bool _shown: _exists && image.status !== Image.Error
        readonly property bool hovered: hover.hovered
        readonly property bool _touch: Qt.platform.os === "android" || Qt.platform.os === "ios"

        signal remove()

        objectName: "attachmentTile"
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
                source: tile._exists ? section.editor.attachmentUrl(tile.path) : ""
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

            Text {
                objectName: "missingText"
                anchors.centerIn: parent
                visible: !tile._shown
                text: tile._exists ? "Bilden kan inte visas" : "Bilden hittas inte"
                color: Qt.alpha(Theme.colors.onSurface, 0.5)
                font.family: Theme.fontFamily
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
                PathIcon {
                    anchors.centerIn: parent
                    size: 18
                    path: "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z"
                    color: "white"
                }
            }
        }
    }
}
