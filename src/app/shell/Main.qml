import QtQuick
import QtQuick.Controls
import Ombrel

// The root view: the one window and its navigation stack. Every QML file reaches the application
// state as `appState` and the look as `theme` (both set by start-up on the root context). The intro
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
    color: theme.pageBackground
    font.family: theme.fontFamily

    // The profile's theme choice picks the look; "system" follows the operating system.
    Binding {
        target: theme
        property: "choice"
        value: appState.themeChoice
    }

    StackView {
        id: navigation

        objectName: "navigation"
        anchors.fill: parent
        initialItem: IntroScreen {}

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
}
