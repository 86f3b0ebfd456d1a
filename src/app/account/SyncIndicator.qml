// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The state of cloud sync as a small pill, and the way to the account: tapped while nobody is signed
// in it opens the login screen on `navigation`, otherwise the account sheet. Its look follows the
// sync status alone; a change of state fades the pill's colours over 180 ms.
AbstractButton {
    id: indicator

    objectName: "syncIndicator"
    // Read out by its state, as the pill shows it.
    Accessible.name: label
    Accessible.description: signedIn ? "Visar kontot" : "Öppnar inloggningen"
    Accessible.onPressAction: _onTap()

    // The stack the login screen opens on.
    required property StackView navigation
    property int status: AppState.sync.status // qmllint disable type
    property bool signedIn: AppState.auth.isLoggedIn

    readonly property color stateColor: {
        switch (status) {
        case SyncStatus.Connecting: return Theme.colors.tertiary
        case SyncStatus.Syncing:
        case SyncStatus.Idle: return Theme.colors.primary
        case SyncStatus.Error: return Theme.colors.error
        default: return Qt.alpha(Theme.colors.onSurface, 0.6)
        }
    }
    readonly property string label: SyncStatusText.label(status)
    readonly property bool _working: status === SyncStatus.Connecting || status === SyncStatus.Syncing

    function _onTap() {
        if (!signedIn)
            navigation.push(loginScreen)
        else if (visible)
            accountSheet.open()
    }

    implicitWidth: pill.width
    implicitHeight: 44
    padding: 0
    hoverEnabled: true
    onClicked: _onTap()

    Rectangle {
        id: pill

        objectName: "syncPill"
        anchors.verticalCenter: parent.verticalCenter
        width: content.implicitWidth + 24
        height: 32
        radius: 16
        color: Qt.alpha(indicator.stateColor, indicator.hovered ? 0.18 : 0.12)
        border.width: 1
        border.color: Qt.alpha(indicator.stateColor, 0.4)

        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 6

            Icon {
                objectName: "syncSymbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: !indicator._working
                name: indicator.status === SyncStatus.Idle ? "cloud_done" : "cloud_off"
                size: 16
                color: indicator.stateColor
            }
            ProgressRing {
                objectName: "syncRing"
                anchors.verticalCenter: parent.verticalCenter
                visible: indicator._working
                size: 14
                color: indicator.stateColor
            }
            Label {
                objectName: "syncLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: indicator.label
                color: indicator.stateColor
                font: Theme.text.labelLarge.font
            }
        }
    }

    Component {
        id: loginScreen

        LoginScreen {}
    }

    AccountSheet {
        id: accountSheet

        status: indicator.status
        lastError: AppState.sync.lastError
        email: AppState.auth.email
        conflictCount: AppState.conflictCount
        problems: AppState.sync.refusedNotes.concat(AppState.sync.skippedRows).concat(AppState.sync.notices) // qmllint disable type
        folderHeldFor: AppState.sync.folderHeldFor
    }
}
