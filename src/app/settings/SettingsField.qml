// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// A labelled text field; `text` is the edited text.
ColumnLayout {
    id: field

    property string label
    property string hint
    property alias text: input.text

    Layout.fillWidth: true
    spacing: 6

    Label {
        text: field.label
        color: Qt.alpha(Theme.colors.onSurface, 0.8)
        font: Theme.text.labelLarge.font
    }
    TextField {
        id: input

        objectName: "input"
        Layout.fillWidth: true
        placeholderText: field.hint
        Accessible.name: field.label
        Accessible.description: field.hint
        placeholderTextColor: Theme.input.hintColor
        color: Theme.colors.onSurface
        selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
        selectedTextColor: Theme.colors.onSurface
        font: Theme.text.bodyLarge.font
        leftPadding: Theme.input.paddingHorizontal
        rightPadding: Theme.input.paddingHorizontal
        topPadding: Theme.input.paddingVertical
        bottomPadding: Theme.input.paddingVertical
        selectByMouse: true
        background: FieldFrame { focused: input.activeFocus }
    }
}
