// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// Asks before an action: a title, a line of explanation, "Avbryt" and the confirm button, red when
// the action destroys something. `accepted` means confirmed; Escape or a press outside rejects.
Dialog {
    id: dialog

    property string text
    property string confirmText
    property bool danger: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    topPadding: 22
    background: Rectangle {
        radius: 20
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.outline
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }
    header: Label {
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: dialog.title
        wrapMode: Text.Wrap
        color: Theme.colors.onSurface
        font: Theme.text.titleLarge.font
    }
    contentItem: ColumnLayout {
        spacing: 20

        Label {
            objectName: "dialogText"
            Layout.fillWidth: true
            text: dialog.text
            wrapMode: Text.Wrap
            color: Qt.alpha(Theme.colors.onSurface, 0.75)
            font: Theme.text.bodyMedium.font
            lineHeight: 1.3
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextButton {
                objectName: "cancelButton"
                text: "Avbryt"
                onClicked: dialog.reject()
            }
            TextButton {
                objectName: "confirmButton"
                text: dialog.confirmText
                variant: "filled"
                danger: dialog.danger
                onClicked: dialog.accept()
            }
        }
    }
}
