// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
pragma ComponentBehavior: Bound

import QtQml

// The one way a screen shows a message: `show` hands it to the main window, whose message bar
// (see Main.qml) shows it with its optional action; `dismiss` takes it away early. The main window
// also shows this way the reasons of failed operations that the application state's failure
// report carries.
QtObject {
    signal requested(string text, string actionText, var action)
    signal dismissed()

    function show(text: string, actionText: string, action: var) {
        requested(text, actionText, action)
    }

    function dismiss() {
        dismissed()
    }
}
