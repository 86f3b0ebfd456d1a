// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The settings screen's top bar: back, the title and "Spara".
TitleBar {
    id: bar

    signal saveRequested()

    title: "Inställningar"
    titleLabel.objectName: "settingsTitle"

    TextButton {
        objectName: "saveButton"
        text: "Spara"
        iconName: "check"
        onClicked: bar.saveRequested()
    }
}
