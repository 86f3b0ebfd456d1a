// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The note's tags as removable chips, followed by "Lägg till tagg", which turns into an inline field
// for one new tag. The row changes no note itself: Enter hands the typed text to add(), a chip's
// close button hands its tag to remove(), and the editor rebuilds the row with the new list.
Flow {
    id: row

    // The note's tags, in order.
    property var tags: []
    property bool _editing: false
    property alias _tagCtl: tagField.text
    // The add field, so the screen can tell a tap on it from a tap outside it.
    readonly property Item field: tagField

    signal add(string text)
    signal remove(string tag)

    // Enter reports both the end of editing and the submission; the second call finds the field empty.
    function _commit() {
        const text = _tagCtl.trim()
        if (text.length > 0)
            add(text)
        _tagCtl = ""
        _editing = false
    }

    // A tap outside the field: the typed text is dropped and nothing is added.
    function _discard() {
        _tagCtl = ""
        _editing = false
    }

    function _startEditing() {
        _editing = true
        Qt.callLater(() => tagField.forceActiveFocus()) // qmllint disable type
    }

    spacing: 6

    Repeater {
        model: row.tags

        Item {
            required property string modelData

            implicitWidth: pill.implicitWidth
            implicitHeight: 32

            TagPill {
                id: pill

                objectName: "tagPill"
                anchors.verticalCenter: parent.verticalCenter
                tag: parent.modelData
                onRemove: {
                    // The keyboard stays in the row: on "Lägg till tagg" once the chip has gone.
                    if (pill.keyboardFocus)
                        addButton.forceActiveFocus()
                    row.remove(parent.modelData)
                }
            }
        }
    }

    AbstractButton {
        id: addButton

        objectName: "addTagButton"
        visible: !row._editing
        implicitHeight: 32
        leftPadding: 10
        rightPadding: 12
        Accessible.name: "Lägg till tagg"
        Accessible.onPressAction: clicked()
        onClicked: row._startEditing()
        Keys.onReturnPressed: row._startEditing()
        Keys.onEnterPressed: row._startEditing()
        background: Rectangle {
            radius: 8
            color: Qt.alpha(Theme.colors.primary, addButton.down ? 0.2 : addButton.hovered ? 0.15 : 0.10)

            FocusRing {
                visible: addButton.visualFocus
                parentRadius: 8
            }
        }
        contentItem: Row {
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                name: "add"
                color: Theme.colors.primary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Lägg till tagg"
                color: Theme.colors.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    TextField {
        id: tagField

        objectName: "tagField"
        visible: row._editing
        width: 160
        height: 32
        leftPadding: 10
        rightPadding: 10
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        placeholderText: "ny-tagg"
        Accessible.name: "Ny tagg"
        placeholderTextColor: Theme.input.hintColor
        color: Theme.colors.onSurface
        selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
        selectedTextColor: Theme.colors.onSurface
        font.pixelSize: 13
        selectByMouse: true
        onAccepted: row._commit()
        // Escape drops the typed tag and stays in the editor.
        Keys.onEscapePressed: row._discard()
        onVisibleChanged: {
            if (visible)
                forceActiveFocus()
        }
        background: Rectangle {
            radius: 8
            color: Theme.input.fill
            border.width: tagField.activeFocus ? Theme.input.focusBorderWidth : Theme.input.borderWidth
            border.color: tagField.activeFocus ? Theme.input.focusBorderColor : Theme.input.borderColor
        }
    }
}
