pragma Singleton

import QtQml

// The one way a screen shows a message: `show` hands it to the main window, whose message bar
// (see Main.qml) shows it with its optional action; `dismiss` takes it away early.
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
