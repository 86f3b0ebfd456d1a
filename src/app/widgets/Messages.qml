pragma Singleton
pragma ComponentBehavior: Bound

import QtQml

// The one way a screen shows a message: `show` hands it to the main window, whose message bar
// (see Main.qml) shows it with its optional action. The main window also shows this way the
// reasons of failed operations that the application state's failure report carries.
QtObject {
    signal requested(string text, string actionText, var action)

    function show(text: string, actionText: string, action: var) {
        requested(text, actionText, action)
    }
}
