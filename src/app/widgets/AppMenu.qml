// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// A popup menu in the application's look: a rounded card in the surface container colour, holding
// AppMenuItems. `minimumWidth` is the width it takes when its items are narrower.
Menu {
    id: menu

    property real minimumWidth: 220

    padding: 6
    background: Rectangle {
        implicitWidth: menu.minimumWidth
        radius: 12
        color: Theme.colors.surfaceContainer
        border.width: 1
        border.color: Theme.colors.outline
    }
}
