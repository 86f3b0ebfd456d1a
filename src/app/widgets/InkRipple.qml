// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// The ink ripple of a pressed row: a circle spreads from the press point over the whole row and
// fades once the press ends. Lies over the row's background, clipped to its rounded corners.
Item {
    id: ink

    property bool pressed
    property real pressX
    property real pressY
    property real radius
    property color color: Qt.alpha(Theme.colors.onSurface, Theme.dark ? 0.14 : 0.1)

    function _spreadFrom(x: real, y: real) {
        wave.centerX = x
        wave.centerY = y
        fade.stop()
        wave.opacity = 1
        spread.to = 2 * Math.hypot(Math.max(x, width - x), Math.max(y, height - y))
        spread.restart()
    }

    onPressedChanged: {
        if (pressed)
            _spreadFrom(pressX, pressY)
        else
            fade.restart()
    }

    layer.enabled: wave.opacity > 0
    layer.effect: Effects.OpacityMask {
        maskSource: Rectangle {
            width: ink.width
            height: ink.height
            radius: ink.radius
        }
    }

    Rectangle {
        id: wave

        property real centerX
        property real centerY
        property real size: 0

        objectName: "inkWave"
        x: centerX - size / 2
        y: centerY - size / 2
        width: size
        height: size
        radius: size / 2
        color: ink.color
        opacity: 0
    }

    NumberAnimation {
        id: spread

        target: wave
        property: "size"
        from: 0
        duration: 320
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: fade

        target: wave
        property: "opacity"
        to: 0
        duration: 280
        easing.type: Easing.OutQuad
    }
}
