// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A thin line that shows work of unknown length: a segment in the primary colour sweeps across a
// faint track while `running`.
Item {
    id: line

    property bool running

    implicitHeight: 3
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.alpha(Theme.colors.primary, 0.16)
    }

    Rectangle {
        id: segment

        width: line.width * 0.3
        height: parent.height
        radius: height / 2
        color: Theme.colors.primary

        NumberAnimation on x {
            from: -segment.width
            to: line.width
            duration: 1100
            easing.type: Easing.InOutQuad
            loops: Animation.Infinite
            running: line.running && line.visible
        }
    }
}
