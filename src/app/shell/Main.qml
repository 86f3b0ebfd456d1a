// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // The editor names its note in the title; every other screen leaves "Ombrel".
    title: {
        const editor = navigation.currentItem as EditorScreen
        return editor ? editor.windowTitle : "Ombrel"
    }
    color: Theme.pageBackground

    // The profile's theme choice picks the look; "system" follows the operating system.
    Binding {
        target: Theme
        property: "choice"
        value: AppState.themeChoice
    }

    // What the controls draw from the palette follows the theme too: the scroll bars, and the image
    // picker where the platform offers no dialog of its own (the platform's own one is used when
    // it does).
    palette {
        window: Theme.pageBackground
        windowText: Theme.colors.onSurface
        base: Theme.colors.surface
        alternateBase: Theme.colors.surfaceContainer
        text: Theme.colors.onSurface
        button: Theme.colors.surfaceContainerHigh
        buttonText: Theme.colors.onSurface
        brightText: Theme.colors.onPrimary
        highlight: Theme.colors.primary
        highlightedText: Theme.colors.onPrimary
        placeholderText: Theme.input.hintColor
        light: Theme.colors.surfaceContainerHighest
        midlight: Theme.colors.surfaceContainerHigh
        mid: Theme.colors.outline
        dark: Theme.colors.onSurfaceVariant
        shadow: Qt.rgba(0, 0, 0, 0.3)
        toolTipBase: Theme.tooltip.background
        toolTipText: Theme.tooltip.text.color
    }

    // Shows one message at the bottom of the window; an action, when given, is offered beside it.
    function showMessage(text: string, actionText: string, action: var) {
        messageBar.show(text, actionText, action)
    }

    StackView {
        id: navigation

        objectName: "navigation"
        anchors.fill: parent
        // The screen on top takes the keyboard.
        focus: true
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

        clearance: {
            const dashboard = navigation.currentItem as DashboardScreen
            return dashboard ? dashboard.messageClearance : 0
        }
    }

    Connections {
        target: Messages

        function onRequested(text: string, actionText: string, action: var) {
            window.showMessage(text, actionText, action)
        }

        function onDismissed() {
            messageBar.hide()
        }
    }

    // Every operation that fails reports its reason here, in Swedish.
    Connections {
        target: AppState.failures

        function onReported(text: string) {
            Messages.show(text, "", null)
        }
    }
}
