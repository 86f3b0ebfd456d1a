pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The root view: the one window and its navigation stack. Every QML file reaches the application
// state as the singleton `AppState` and the look as `Theme` (both handed over by start-up). The intro
// is the first screen and replaces itself with the dashboard, which stays the bottom screen; later
// screens are pushed on top of it with StackView.view.push(...).
ApplicationWindow {
    id: window

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Ombrel"
    color: Theme.pageBackground
    font.family: Theme.fontFamily

    // The profile's theme choice picks the look; "system" follows the operating system.
    Binding {
        target: Theme
        property: "choice"
        value: AppState.themeChoice
    }

    // Shows one message at the bottom of the window; an action, when given, is offered beside it.
    function showMessage(text: string, actionText: string, action: var) {
        messageBar.show(text, actionText, action)
    }

    StackView {
        id: navigation

        objectName: "navigation"
        anchors.fill: parent
        // Made from a component, so that the stack destroys the intro, and its picture, once the
        // dashboard has replaced it.
        initialItem: Component {
            IntroScreen {}
        }

        // The intro gives way to the dashboard: the dashboard fades in over it.
        replaceEnter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 380
                easing.type: Easing.Bezier
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
        replaceExit: Transition {
            PauseAnimation { duration: 380 }
        }
    }

    MessageBar {
        id: messageBar
    }

    Connections {
        target: Messages

        function onRequested(text: string, actionText: string, action: var) {
            window.showMessage(text, actionText, action)
        }
    }
}
