// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// One choice of theme with a radio mark; choosing it stores the choice at once.
AbstractButton {
    id: option

    property string choice
    property string title
    property string subtitle

    Layout.fillWidth: true
    checkable: false
    checked: AppState.themeChoice === choice
    padding: 8
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: clicked()
    onClicked: AppState.chooseTheme(choice)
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

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 20
            implicitHeight: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: option.checked ? Theme.colors.primary : Theme.colors.onSurfaceVariant

            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                visible: option.checked
                color: Theme.colors.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: option.title
                color: Theme.colors.onSurface
                font: Theme.text.bodyLarge.font
            }
            Label {
                Layout.fillWidth: true
                text: option.subtitle
                wrapMode: Text.Wrap
                color: Qt.alpha(Theme.colors.onSurface, 0.6)
                font: Theme.text.bodyMedium.font
            }
        }
    }
}
