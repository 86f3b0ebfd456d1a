// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

Item {
    id: root

    width: 900
    height: 1500

    // As in the root view: the profile's theme choice picks the look.
    Binding {
        target: Theme
        property: "choice"
        value: AppState.themeChoice
    }

    // The messages the screens hand to the main window.
    SignalSpy {
        id: messages

        target: Messages
        signalName: "requested"
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Item {}
    }

    Component {
        id: settingsComponent

        SettingsScreen {}
    }

    TestCase {
        id: test

        name: "SettingsScreen"
        when: windowShown

        function openScreen() {
            const screen = stack.push(settingsComponent, {}, StackView.Immediate)
            verify(screen)
            waitForRendering(screen)
            return screen
        }

        function test_titleAndTooltipInTheApplicationsLook() {
            const screen = openScreen()
            const title = findChild(screen, "settingsTitle")
            compare(title.font.pixelSize, 16)
            compare(title.font.weight, Font.DemiBold)
            const back = findChild(screen, "backButton")
            mouseMove(back, back.width / 2, back.height / 2)
            const tip = findChild(back, "hintToolTip")
            tryCompare(tip, "opened", true, 2000)
            compare(String(tip.contentItem.color), "#ffffff")
            compare(tip.background.color, Theme.tooltip.background)
            verify(tip.background.color.hslLightness < 0.2)
            mouseMove(screen, screen.width / 2, screen.height - 5)
        }

        function input(screen, fieldName) {
            return findChild(findChild(screen, fieldName), "input")
        }

        function snackText() {
            return messages.signalArguments[messages.count - 1][0]
        }

        function init() {
            Fixture.resetProfile()
        }

        function cleanup() {
            stack.pop(null, StackView.Immediate)
        }

        function test_branchFieldShowsMainForAProfileWithoutBranch() {
            const screen = openScreen()
            compare(input(screen, "branchField").text, "main")
            compare(input(screen, "remoteField").text, "")
            compare(findChild(screen, "gitOutputBox").visible, false)
        }

        function test_saveStoresTrimmedTextsAndMainForABlankBranch() {
            const screen = openScreen()
            input(screen, "nameField").text = "  Ada Lovelace "
            input(screen, "remoteField").text = " git@example.org:ada/anteckningar.git "
            input(screen, "branchField").text = "   "
            input(screen, "authorField").text = "\tAda "
            input(screen, "emailField").text = " ada@example.org\n"

            mouseClick(findChild(screen, "saveButton"))

            const stored = Fixture.storedProfile()
            compare(stored.displayName, "Ada Lovelace")
            compare(stored.gitRemoteUrl, "git@example.org:ada/anteckningar.git")
            compare(stored.gitBranch, "main")
            compare(stored.gitAuthorName, "Ada")
            compare(stored.gitAuthorEmail, "ada@example.org")
            compare(snackText(), "Inställningar sparade.")
            compare(input(screen, "branchField").text, "   ")
        }

        function test_darkThemeAppliesAtOnceAndOutlivesTheScreen() {
            const screen = openScreen()
            input(screen, "nameField").text = "ej sparad"

            mouseClick(findChild(screen, "themeDark"))

            compare(AppState.themeChoice, "dark")
            verify(Theme.dark)
            verify(findChild(screen, "themeDark").checked)
            verify(!findChild(screen, "themeSystem").checked)
            stack.pop(null, StackView.Immediate)
            compare(Fixture.storedProfile().themeChoice, "dark")
            compare(Fixture.storedProfile().displayName, "")
        }

        function test_noteCountIncludesTheTrash() {
            const screen = openScreen()
            compare(findChild(findChild(screen, "noteCountRow"), "value").text, "12 st")
            compare(findChild(findChild(screen, "noteCountRow"), "copyButton").visible, false)
        }

        function test_copyPutsTheExactFolderOnTheClipboard() {
            const screen = openScreen()
            Clipboard.setText("")

            mouseClick(findChild(findChild(screen, "rootDirRow"), "copyButton"))

            compare(Clipboard.text(), Fixture.rootDir)
            compare(snackText(), "Kopierat")
        }

        function test_gitButtonsShowGitsMessages() {
            const screen = openScreen()
            const output = findChild(screen, "gitOutputText")
            input(screen, "authorField").text = "Ada"
            input(screen, "emailField").text = "ada@example.org"

            const buttons = findChild(screen, "gitButtons")
            const progress = findChild(screen, "gitProgress")
            verify(!progress.visible)
            mouseClick(findChild(screen, "gitInitButton"))
            compare(snackText(), "Inställningar sparade.")
            // While git runs the screen shows it: the buttons wait and the progress line moves.
            verify(!buttons.enabled)
            verify(progress.visible)
            mouseClick(findChild(screen, "gitCommitButton"))
            tryCompare(output, "text", "Repo initierat på \"main\".", 10000)
            verify(findChild(screen, "gitOutputBox").visible)
            verify(buttons.enabled)
            verify(!progress.visible)

            mouseClick(findChild(screen, "gitCommitButton"))
            tryVerify(() => output.text.indexOf("ombrel: snapshot ") >= 0, 10000)
            mouseClick(findChild(screen, "gitCommitButton"))
            tryCompare(output, "text", "Inget att committa — allt är redan synkat.", 10000)

            mouseClick(findChild(screen, "gitPushButton"))
            tryVerify(() => output.text.indexOf("origin") >= 0, 10000)
        }

        // Sorted after test_noteCount…, which counts the notes before this adds one.
        function test_pullReadsTheNotesGitBroughtIn() {
            const screen = openScreen()
            const output = findChild(screen, "gitOutputText")
            const before = AppState.noteCount
            input(screen, "remoteField").text = Fixture.makeRemoteWithNote("Från en annan enhet")
            input(screen, "authorField").text = "Ada"
            input(screen, "emailField").text = "ada@example.org"
            mouseClick(findChild(screen, "gitInitButton"))
            tryCompare(output, "text", "Repo initierat på \"main\".", 10000)

            mouseClick(findChild(screen, "gitPullButton"))

            tryCompare(AppState, "noteCount", before + 1, 10000)
            // The count is read at once; the row shows it when the counts are announced.
            tryCompare(findChild(findChild(screen, "noteCountRow"), "value"), "text", (before + 1) + " st")
        }

        // A first init over a remote takes in the remote's notes; the dashboard shows them without
        // a pull. Sorted after test_pull…, which counts on the repository the earlier tests made.
        function test_remoteNotesShowRightAfterAFirstInit() {
            Fixture.forgetRepository()
            const screen = openScreen()
            const before = AppState.noteCount
            input(screen, "remoteField").text = Fixture.makeRemoteWithNote("Med från början")
            input(screen, "authorField").text = "Ada"
            input(screen, "emailField").text = "ada@example.org"
            mouseClick(findChild(screen, "gitInitButton"))
            tryCompare(findChild(screen, "gitOutputText"), "text", "Repo initierat på \"main\".", 10000)
            tryCompare(AppState, "noteCount", before + 1, 10000)
        }
    }
}
