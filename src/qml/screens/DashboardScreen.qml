import QtQuick
import QtQuick.Controls
import Ombrel

// The overview of the notes: for now a plain list of the notes the application state shows, newest
// first, each with its title, a line of preview and its tags.
Item {
    id: dashboard

    objectName: "dashboardScreen"

    Rectangle {
        anchors.fill: parent
        color: theme.pageBackground
    }

    ListView {
        id: list

        objectName: "noteList"
        anchors.fill: parent
        anchors.topMargin: 32
        clip: true
        spacing: 12
        bottomMargin: 32
        model: appState.notes
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            x: list.contentX + column.x
            width: column.width
            spacing: 4
            bottomPadding: 20

            Row {
                spacing: 10

                Text {
                    text: "Alla anteckningar"
                    color: theme.colors.onSurface
                    font: theme.text.headlineSmall.font
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: countText.width + 16
                    height: 22
                    radius: 11
                    color: Qt.alpha(theme.colors.primary, 0.13)

                    TabularText {
                        id: countText

                        anchors.centerIn: parent
                        text: String(appState.notes.count)
                        color: theme.colors.primary
                        font: theme.text.labelMedium.font
                    }
                }
            }

            Text {
                text: appState.noteCount > 0 ? appState.noteCount + " anteckningar lagrade lokalt"
                                             : "Skapa din första anteckning för att komma igång"
                color: Qt.alpha(theme.colors.onSurface, 0.6)
                font: theme.text.bodyMedium.font
            }
        }

        delegate: Rectangle {
            required property string title
            required property string preview
            required property var tags

            x: column.x
            width: column.width
            height: body.implicitHeight + 32
            radius: theme.card.radius
            color: theme.card.color
            border.width: theme.card.borderWidth
            border.color: theme.card.borderColor

            Column {
                id: body

                anchors.fill: parent
                anchors.margins: 16
                spacing: 6

                Text {
                    width: parent.width
                    text: title
                    elide: Text.ElideRight
                    color: theme.colors.onSurface
                    font: theme.text.titleMedium.font
                }

                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: preview
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: Qt.alpha(theme.colors.onSurface, 0.7)
                    font: theme.text.bodyMedium.font
                }

                Flow {
                    width: parent.width
                    visible: tags.length > 0
                    spacing: 8

                    Repeater {
                        model: tags

                        Text {
                            required property string modelData

                            text: "#" + modelData
                            color: theme.accentForTag(modelData, theme.colors.primary)
                            font: theme.text.labelMedium.font
                        }
                    }
                }
            }
        }
    }

    // The column the list is laid out in: at most 760 wide, centred, with 24 at the sides.
    Item {
        id: column

        x: Math.max(24, (dashboard.width - width) / 2)
        width: Math.min(760, dashboard.width - 48)
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 48)
        visible: appState.notes.count === 0
        spacing: 8

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Inga anteckningar än"
            color: theme.colors.onSurface
            font: theme.text.titleMedium.font
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Skapa din första anteckning för att komma igång. Du kan skriva markdown, släppa in bilder eller importera en YouTube-video / webbsida."
            color: Qt.alpha(theme.colors.onSurface, 0.6)
            font: theme.text.bodyMedium.font
        }
    }
}
