// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// The frame of a text field, its background: filled, rounded, and bordered in the focus colour
// while `focused`.
Rectangle {
    property bool focused

    radius: Theme.input.radius
    color: Theme.input.fill
    border.width: focused ? Theme.input.focusBorderWidth : Theme.input.borderWidth
    border.color: focused ? Theme.input.focusBorderColor : Theme.input.borderColor
}
