// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The first screen: the intro picture fading in on black and a loading line that counts from 0 %
// to 100 % in five seconds, while the notes are read. When the count is done, or at a tap anywhere,
// the screen replaces itself with the dashboard, as soon as the notes are there; it leaves the
// history, so nothing leads back to it.
Item {
    id: intro

    objectName: "introScreen"

    // Set by the timer or a tap: the dashboard follows once the notes are loaded.
    property bool _moveOnAsked: false

    // The picture; a missing or unreadable file shows the dark box with the product name.
    property url _picture: "qrc:/assets/intro.png"
    // Fade-in driver: 0 to 1 in 900 ms, started when the screen is first shown.
    property real _ctl
    // Linear time through the loading line, 0 to 1 in five seconds; the value shown follows the
    // ease-in-out curve, so the line passes 50 % at half time.
    property real clock
    readonly property real progress: Theme.easeInOut(clock)
    readonly property string _progressLabel: "Laddar Ombrel · " + Math.round(progress * 100) + "%"

    function _goNext() {
        _moveOnAsked = true
        _moveOnWhenLoaded()
    }

    function _moveOnWhenLoaded() {
        if (!_moveOnAsked || !AppState.notesLoaded || StackView.status !== StackView.Active)
            return
        // By address, so that the stack owns the dashboard's component: one declared here would
        // go with the intro, and the dashboard's bindings with it.
        StackView.view.replace(Qt.resolvedUrl("../dashboard/DashboardScreen.qml"), {}, StackView.ReplaceTransition)
    }

    Connections {
        target: AppState

        function onNotesChanged() {
            intro._moveOnWhenLoaded()
        }
    }

    NumberAnimation on _ctl {
        from: 0
        to: 1
        duration: 900
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    NumberAnimation on clock {
        from: 0
        to: 1
        duration: 5000
    }

    Timer {
        id: moveOnTimer

        interval: 5000
        running: true
        onTriggered: intro._goNext()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        anchors.fill: parent
        opacity: intro._ctl

        Image {
            id: picture

            // The picture's 2560 × 1600 pixels are drawn at half that logical size, for sharp
            // pixels on 2x screens.
            readonly property real naturalWidth: 1280
            readonly property real naturalHeight: 800
            readonly property real fit: Math.min(1, parent.width / naturalWidth, parent.height / naturalHeight)

            anchors.centerIn: parent
            width: naturalWidth * fit
            height: naturalHeight * fit
            source: intro._picture
            // Decoded at no more pixels than the screen has: a 2560 × 1600 copy takes 16 MB, and as
            // much again as a texture.
            sourceSize.width: Math.ceil(Screen.width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(Screen.height * Screen.devicePixelRatio)
            // Shown once: the pixmap cache need not keep it after the intro.
            cache: false
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Rectangle {
            objectName: "fallbackBox"
            anchors.fill: parent
            visible: picture.status !== Image.Ready
            color: Theme.nightBackground

            Label {
                anchors.centerIn: parent
                text: "Ombrel"
                color: "white"
                font: Theme.text.headlineLarge.font
            }
        }
    }

    Column {
        objectName: "loadingLine"
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 48
        }
        spacing: 10

        TabularText {
            objectName: "progressText"
            text: intro._progressLabel
            color: Qt.rgba(1, 1, 1, 0.7)
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }

        Rectangle {
            id: track

            width: parent.width
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.18)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.18)

            Rectangle {
                objectName: "progressFill"
                width: track.width * intro.progress
                height: parent.height
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.brandVioletLight }
                    GradientStop { position: 1; color: Theme.titleLavender }
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: intro._goNext()
    }
}
