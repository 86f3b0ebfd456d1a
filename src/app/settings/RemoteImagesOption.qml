// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// "Visa externa bilder": whether images from the web in notes are fetched on this device.
AbstractButton {
    id: option

    function _toggle() {
        ReadingPreferences.showRemoteImages = !ReadingPreferences.showRemoteImages
    }

    Layout.fillWidth: true
    hoverEnabled: true
    checked: ReadingPreferences.showRemoteImages
    padding: 8
    text: "Visa externa bilder"
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.description: "Bilder från webben i anteckningar hämtas bara när detta är på."
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: _toggle()
    Accessible.onToggleAction: _toggle()
    onClicked: _toggle()
    background: Rectangle {
        radius: 10
        color: Theme.stateTint(Theme.colors.primary, option.hovered, false)

        FocusRing {
            visible: option.visualFocus
            parentRadius: 10
        }
    }
    contentItem: RowLayout {
        spacing: 14

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: option.text
                color: Theme.colors.onSurface
                font: Theme.text.bodyLarge.font
            }
            Label {
                Layout.fillWidth: true
                text: "Bilder från webben i anteckningar hämtas bara när detta är på. Annars visas adressens värd i stället för bilden."
                wrapMode: Text.Wrap
                color: Qt.alpha(Theme.colors.onSurface, 0.6)
                font: Theme.text.bodyMedium.font
            }
        }
        Switch {
            objectName: "remoteImagesSwitch"
            // The preference holds the state: a click asks for the change instead of flipping the switch.
            checkable: false
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            checked: option.checked
            onClicked: option._toggle()
        }
    }
}
