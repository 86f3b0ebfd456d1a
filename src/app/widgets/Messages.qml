pragma Singleton

import QtQml

// The one way a screen shows a message: `show` hands it to the main window, whose message bar
// (see Main.qml) shows it with its optional action.
QtObject {
    signal requested(string text, string actionText, var action)

    function show(text: string, actionText: string, action: var) {
        requested(text, actionText, action)
    }
}
