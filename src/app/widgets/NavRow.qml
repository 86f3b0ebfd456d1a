// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A row of the sidebar: a mark at the start (the icon `iconName`, or a small dot without one), the
// label filling the row and the count at the end. A selected row is tinted and drawn in the primary
// colour with a semi-bold label; unselected, the label has `labelColor` and `labelWeight`. A `dense`
// row (a tag) is lower and shows its count smaller. A press spreads an ink ripple; activating the
// row emits `tap`.
ItemDelegate {
    id: row

    property string iconName
    property string label
    property bool selected
    property int count
    property bool dense: false
    property color labelColor: Theme.colors.onSurface
    property int labelWeight: Font.Medium
    readonly property real _radius: dense ? 9 : 10

    signal tap()

    hoverEnabled: true
    height: dense ? 34 : 40
    leftPadding: dense ? 14 : 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.description: count === 1 ? "1 anteckning" : count + " anteckningar"
    Accessible.selected: selected
    Accessible.onPressAction: row.tap()
    onClicked: row.tap()
    background: Rectangle {
        radius: row._radius
        color: row.selected ? Qt.alpha(Theme.colors.primary, 0.14)
             : Theme.stateTint(Theme.colors.onSurface, row.hovered, false)

        InkRipple {
            anchors.fill: parent
            radius: parent.radius
            pressed: row.pressed
            pressX: row.pressX
            pressY: row.pressY
        }
    }

    FocusRing { visible: row.visualFocus; parentRadius: row._radius }
    contentItem: Item { // qmllint disable deferred-property-id
        Icon {
            id: mark

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: row.iconName.length > 0
            name: row.iconName
            color: row.selected ? Theme.colors.primary : Qt.alpha(Theme.colors.onSurface, 0.7)
        }

        Rectangle {
            id: dot

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: !mark.visible
            width: 6
            height: 6
            radius: 3
            color: row.selected ? Theme.colors.primary : Qt.alpha(Theme.colors.onSurface, 0.35)
        }

        Label {
            anchors.left: mark.visible ? mark.right : dot.right
            anchors.leftMargin: 12
            anchors.right: countText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            elide: Text.ElideRight
            color: row.selected ? Theme.colors.primary : row.labelColor
            // The weight follows the selection, so the row sets its font itself.
            font.pixelSize: 14
            font.weight: row.selected ? Font.DemiBold : row.labelWeight
        }

        Label {
            id: countText

            objectName: "count"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: String(row.count)
            color: row.selected ? Theme.colors.primary : Qt.alpha(Theme.colors.onSurface, 0.45)
            // Plain digits beside the label, a size under it; no label style has these.
            font.pixelSize: row.dense ? 12 : 13
            font.weight: row.dense ? Font.Normal : Font.Medium
        }
    }
}
