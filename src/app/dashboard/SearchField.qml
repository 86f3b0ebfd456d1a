// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The dashboard's search: passes every edit on to the application state; the clear button empties
// both the field and the query.
TextField {
    id: field

    objectName: "searchField"
    Accessible.name: "Sök"
    Accessible.description: placeholderText
    height: 44
    placeholderText: "Sök i alla anteckningar…"
    placeholderTextColor: Theme.input.hintColor
    color: Theme.colors.onSurface
    font: Theme.text.bodyMedium.font
    leftPadding: 42
    rightPadding: clearButton.visible ? 40 : 14
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    selectionColor: Qt.alpha(Theme.colors.primary, 0.3)
    selectedTextColor: Theme.colors.onSurface
    onTextEdited: AppState.setQuery(text)
    // Escape empties the search; on an empty field it goes on to the screen.
    Keys.onEscapePressed: event => {
        event.accepted = text.length > 0
        if (event.accepted)
            _clear()
    }
    function _clear() {
        clear()
        AppState.setQuery("")
    }

    background: Rectangle {
        radius: Theme.input.radius
        color: Theme.input.fill
        border.width: field.activeFocus ? Theme.input.focusBorderWidth : Theme.input.borderWidth
        border.color: field.activeFocus ? Theme.input.focusBorderColor : Theme.input.borderColor
    }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        color: Qt.alpha(Theme.colors.onSurface, 0.5)
    }

    IconButton {
        id: clearButton

        objectName: "clearSearch"
        Accessible.name: "Töm sökningen"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text.length > 0
        size: "small"
        iconName: "close"
        iconColor: Qt.alpha(Theme.colors.onSurface, 0.6)
        onClicked: field._clear()
    }
}
