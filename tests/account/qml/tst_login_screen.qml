// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

// The login screen's two stages against the real devserver: codes come from its mailbox, failures
// and slow answers from its switches.
Item {
    id: root

    width: 900
    height: 700

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Item { objectName: "below" }
    }

    Component {
        id: loginComponent

        LoginScreen {}
    }

    SignalSpy {
        id: messages

        target: Messages
        signalName: "requested"
    }

    TestCase {
        name: "LoginScreen"
        when: windowShown

        property var screen

        function init() {
            messages.clear()
            screen = stack.push(loginComponent, {}, StackView.Immediate)
            waitForRendering(screen)
        }

        function cleanup() {
            // A screen that closed itself may still be sliding away.
            tryCompare(stack, "busy", false)
            if (AppState.auth.isLoggedIn)
                Fixture.signOut()
            stack.pop(null, StackView.Immediate)
        }

        function child(name) { return findChild(screen, name) }
        function error() { return child("errorBox").visible ? child("errorText").text : "" }
        function inCodeStage() { return child("codeField").visible }

        function typeInto(name, text) {
            const field = child(name)
            mouseClick(field)
            keyClick(Qt.Key_End)
            for (const character of text)
                keyClick(character === " " ? Qt.Key_Space : character)
        }

        function sendCodeTo(address) {
            typeInto("emailField", address)
            mouseClick(child("sendCodeButton"))
            tryVerify(inCodeStage, 10000)
        }

        function test_addressValidation_data() {
            return [
                { tag: "empty", address: "" },
                { tag: "blanks only", address: "   " },
                { tag: "no at-sign", address: "anna.exempel.se" },
            ]
        }

        function test_addressValidation(data) {
            typeInto("emailField", data.address)
            mouseClick(child("sendCodeButton"))
            compare(error(), "Skriv en giltig email-adress")
            verify(!inCodeStage())
            verify(child("sendCodeButton").enabled)
        }

        function test_sendingShowsBusyThenTheCodeStage() {
            Fixture.delay("/auth/v1/otp", 600)
            typeInto("emailField", "  Busy@Example.se ")
            keyClick(Qt.Key_Return)
            tryVerify(() => child("busyRing").visible)
            verify(!child("sendCodeButton").enabled)
            tryVerify(inCodeStage, 10000)
            compare(child("explanation").text, "Vi skickade en kod till Busy@Example.se")
            compare(error(), "")
            verify(child("codeField").activeFocus)
        }

        function test_failedRequestShowsTheBackendsMessage() {
            Fixture.failNext("/auth/v1/otp", 500)
            typeInto("emailField", "fel@example.se")
            mouseClick(child("sendCodeButton"))
            tryVerify(() => error().startsWith("Kunde inte skicka kod: ") && error().length > 23, 10000)
            verify(!inCodeStage())
            verify(child("sendCodeButton").enabled)
        }

        function test_codeFieldKeepsDigitsOnly() {
            sendCodeTo("siffror@example.se")
            const field = child("codeField")
            typeInto("codeField", "12ab3")
            compare(field.text, "123")
            typeInto("codeField", "45678901")
            compare(field.text, "1234567890")
            field.selectAll()
            Clipboard.setText("98 76-54")
            field.paste()
            compare(field.text, "987654")
        }

        function test_codeMessages_data() {
            return [
                { tag: "too short", code: "123", message: "Skriv hela koden från mailet" },
                { tag: "wrong", code: "000000", message: "Felaktig eller utgången kod" },
                { tag: "too many attempts", code: "000000", fault: 429,
                  message: "För många försök: vänta en stund och försök igen" },
            ]
        }

        function test_codeMessages(data) {
            sendCodeTo("koder@example.se")
            if (data.fault)
                Fixture.failNext("/auth/v1/verify", data.fault)
            typeInto("codeField", data.code)
            keyClick(Qt.Key_Return)
            tryCompare(child("errorText"), "text", data.message, 10000)
            verify(child("errorBox").visible)
            verify(inCodeStage())
            verify(!AppState.auth.isLoggedIn)
        }

        function test_changeEmailKeepsTheAddress() {
            sendCodeTo("andra@example.se")
            typeInto("codeField", "12")
            keyClick(Qt.Key_Return)
            compare(error(), "Skriv hela koden från mailet")
            mouseClick(child("changeEmailButton"))
            verify(!inCodeStage())
            compare(child("emailField").text, "andra@example.se")
            compare(child("codeField").text, "")
            compare(error(), "")
        }

        function test_theMailedCodeSignsInAndCloses() {
            sendCodeTo("Ratt@Example.se")
            typeInto("codeField", Fixture.latestCode("ratt@example.se"))
            mouseClick(child("verifyButton"))
            tryCompare(stack, "depth", 1, 10000)
            verify(AppState.auth.isLoggedIn)
            compare(AppState.auth.email, "ratt@example.se")
            // This harness keeps sessions for the run only, as a machine without a credential store does.
            compare(messages.count, 1)
            compare(messages.signalArguments[0][0],
                    "Ingen nyckelring finns att spara inloggningen i: du är inloggad tills appen stängs.")
        }

        function test_escapeGoesBack() {
            typeInto("emailField", "x")
            keyClick(Qt.Key_Escape)
            compare(stack.depth, 1)
        }
    }
}
