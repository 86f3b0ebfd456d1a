// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// Sign-in with an e-mail one-time code, in two stages on one page: the address, then the code from
// the mail. The screen closes itself once the code is accepted. Enter submits the stage shown;
// Escape, like the back button, closes the screen.
FocusScope {
    id: screen

    objectName: "loginScreen"

    property alias _emailCtl: emailField.text
    property alias _codeCtl: codeField.text
    // The code field's text after the last accepted edit.
    property string _acceptedCode

    function _sendCode() { flow.sendCode(_emailCtl) }
    function _verifyCode() { flow.verifyCode(_emailCtl, _codeCtl) }

    function _changeEmail() {
        _codeCtl = ""
        _acceptedCode = ""
        flow.changeEmail()
    }

    function _close() {
        const view = StackView.view
        if (view && view.currentItem === screen)
            view.pop()
    }

    // Keeps what the flow accepts of the field's edit (see LoginFlow.filterCode).
    function _acceptCode() {
        const kept = flow.filterCode(codeField.text, codeField.cursorPosition, _acceptedCode)
        if (kept.text !== codeField.text) {
            codeField.text = kept.text
            codeField.cursorPosition = kept.cursor
        }
        _acceptedCode = kept.text
    }

    Keys.onEscapePressed: _close()
    StackView.onActivated: emailField.forceActiveFocus()

    LoginFlow {
        id: flow

        auth: AppState.auth
        onSignedIn: {
            if (!AppState.auth.sessionKept)
                Messages.show("Ingen nyckelring finns att spara inloggningen i: du är inloggad tills appen stängs.", "", null)
            screen._close()
        }
        onCodeSentChanged: {
            if (codeSent)
                codeField.forceActiveFocus()
            else
                emailField.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    TitleBar {
        id: titleBar

        anchors.left: parent.left
        anchors.right: parent.right
        title: "Logga in"
        titleLabel.objectName: "loginTitle"
        onBackRequested: screen._close()
    }

    Flickable {
        id: scroller

        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content

            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.contentHeight - implicitHeight) / 2)
            width: Math.min(420, scroller.width - 48)
            spacing: 0

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 72
                implicitHeight: 72
                radius: 20
                color: Theme.colors.primary

                Icon {
                    anchors.centerIn: parent
                    name: "cloud_sync"
                    size: 36
                    // On the primary colour: dark on the light violet of the dark theme.
                    color: Theme.colors.onPrimary
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Synka mellan dina enheter"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                font: Theme.text.headlineSmall.font
            }

            Label {
                objectName: "explanation"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: flow.codeSent ? "Vi skickade en kod till " + screen._emailCtl.trim()
                                    : "Skriv din email — vi skickar en engångskod du klistrar in på din andra enhet."
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Qt.alpha(Theme.colors.onSurface, 0.6)
                font: Theme.text.bodyMedium.font
                lineHeight: 1.2
            }

            // The address stage.
            FieldLabel {
                visible: !flow.codeSent
                text: "Email"
            }
            TextField {
                id: emailField

                objectName: "emailField"
                Layout.fillWidth: true
                visible: !flow.codeSent
                placeholderText: "namn@exempel.se"
                Accessible.name: "Email"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                leftPadding: 44
                onAccepted: screen._sendCode()
                placeholderTextColor: Theme.input.hintColor
                color: Theme.colors.onSurface
                selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                selectedTextColor: Theme.colors.onSurface
                font: Theme.text.bodyLarge.font
                rightPadding: Theme.input.paddingHorizontal
                topPadding: Theme.input.paddingVertical
                bottomPadding: Theme.input.paddingVertical
                selectByMouse: true
                background: FieldFrame { focused: emailField.activeFocus }

                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "alternate_email"
                    color: Qt.alpha(Theme.colors.onSurface, 0.55)
                }
            }
            TextButton {
                objectName: "sendCodeButton"
                Layout.fillWidth: true
                Layout.topMargin: 14
                implicitHeight: 48
                visible: !flow.codeSent
                variant: "filled"
                text: "Skicka kod"
                busy: flow.busy
                onClicked: screen._sendCode()
            }

            // The code stage.
            FieldLabel {
                visible: flow.codeSent
                text: "Engångskod"
            }
            TextField {
                id: codeField

                objectName: "codeField"
                Accessible.name: "Engångskod"
                Layout.fillWidth: true
                visible: flow.codeSent
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                onTextEdited: screen._acceptCode()
                onAccepted: screen._verifyCode()
                color: Theme.colors.onSurface
                selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                selectedTextColor: Theme.colors.onSurface
                // Large, widely spaced digits, easy to check against the mail.
                font.pixelSize: 26
                font.weight: Font.Bold
                font.letterSpacing: 8
                leftPadding: Theme.input.paddingHorizontal
                rightPadding: Theme.input.paddingHorizontal
                topPadding: 14
                bottomPadding: 14
                selectByMouse: true
                background: FieldFrame { focused: codeField.activeFocus }
            }
            TextButton {
                objectName: "verifyButton"
                Layout.fillWidth: true
                Layout.topMargin: 14
                implicitHeight: 48
                visible: flow.codeSent
                variant: "filled"
                text: "Logga in"
                busy: flow.busy
                onClicked: screen._verifyCode()
            }
            TextButton {
                objectName: "changeEmailButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                visible: flow.codeSent
                enabled: !flow.busy
                text: "Ändra email"
                onClicked: screen._changeEmail()
            }

            Rectangle {
                objectName: "errorBox"
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: flow.error !== ""
                implicitHeight: errorRow.implicitHeight + 24
                radius: 12
                color: Qt.alpha(Theme.colors.error, 0.1)
                border.width: 1
                border.color: Qt.alpha(Theme.colors.error, 0.3)

                RowLayout {
                    id: errorRow

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10

                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "error_outline"
                        color: Theme.colors.error
                    }
                    Label {
                        objectName: "errorText"
                        Layout.fillWidth: true
                        text: flow.error
                        wrapMode: Text.Wrap
                        color: Theme.colors.error
                        font: Theme.text.bodyMedium.font
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 28
                text: "Använd samma email på telefon och dator — då delas dina anteckningar och bilder live mellan dem."
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Qt.alpha(Theme.colors.onSurface, 0.5)
                font: Theme.text.bodySmall.font
            }
        }
    }

    component FieldLabel: Label {
        Layout.topMargin: 28
        Layout.bottomMargin: 6
        color: Qt.alpha(Theme.colors.onSurface, 0.8)
        font: Theme.text.labelLarge.font
    }
}
