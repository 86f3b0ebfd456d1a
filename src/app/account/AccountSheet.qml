// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// The account, sliding up from the bottom: who is signed in, what sync is doing, and "Logga ut".
// Escape, a tap outside or "Logga ut" closes it.
BottomSheet {
    id: sheet

    objectName: "accountSheet"

    property int status
    // The last sync failure; empty when none.
    property string lastError
    // The signed-in address; empty when the user has none.
    property string email
    // How many conflict copies the notes hold.
    property int conflictCount
    // Notes the server refused, rows that could not be read and what sync did by itself, one line each.
    property var problems: []
    // The signed-in address while the data folder belongs to another account; empty otherwise.
    property string folderHeldFor

    readonly property string stateLine: SyncStatusText.line(status, lastError)

    function _signOut() {
        close()
        AppState.signOut()
    }

    ColumnLayout {
        id: column

        width: Math.min(560, sheet.width - 48)
        x: (sheet.columnWidth - width) / 2
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 14

            Rectangle {
                implicitWidth: 48
                implicitHeight: 48
                radius: 14
                color: Theme.colors.primary

                Icon {
                    anchors.centerIn: parent
                    name: "person"
                    size: 26
                    color: "white"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "accountEmail"
                    Layout.fillWidth: true
                    text: sheet.email !== "" ? sheet.email : "Inloggad"
                    elide: Text.ElideRight
                    color: Theme.colors.onSurface
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Label {
                    objectName: "accountState"
                    Layout.fillWidth: true
                    text: sheet.stateLine
                    wrapMode: Text.Wrap
                    color: Qt.alpha(Theme.colors.onSurface, 0.6)
                    font: Theme.text.bodySmall.font
                }
            }
        }

        Label {
            objectName: "accountConflicts"
            Layout.fillWidth: true
            Layout.topMargin: 14
            visible: sheet.conflictCount > 0
            text: sheet.conflictCount === 1 ? "1 konfliktkopia — se Konflikter i sidofältet"
                                            : sheet.conflictCount + " konfliktkopior — se Konflikter i sidofältet"
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            font: Theme.text.bodySmall.font
        }

        Repeater {
            model: sheet.problems

            Label {
                required property string modelData

                Layout.fillWidth: true
                Layout.topMargin: 6
                text: modelData
                wrapMode: Text.Wrap
                color: Theme.colors.error
                font: Theme.text.bodySmall.font
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14
            visible: sheet.folderHeldFor !== ""
            spacing: 8

            Label {
                objectName: "accountFolderQuestion"
                Layout.fillWidth: true
                text: "Ladda upp anteckningarna i den här mappen till " + sheet.folderHeldFor + "?"
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                font: Theme.text.bodySmall.font
            }
            TextButton {
                objectName: "adoptFolderButton"
                variant: "filled"
                text: "Ladda upp"
                onClicked: AppState.adoptFolder()
            }
        }

        TextButton {
            objectName: "signOutButton"
            Layout.topMargin: 20
            Layout.bottomMargin: 4
            variant: "outlined"
            text: "Logga ut"
            iconName: "logout"
            onClicked: sheet._signOut()
        }
    }
}
