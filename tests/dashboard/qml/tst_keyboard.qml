// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

// The keyboard on the real dashboard, editor and settings screens, in a stack and with a message
// bar as the main window has them.
Item {
    id: root

    width: 1280
    height: 800

    StackView {
        id: stack

        anchors.fill: parent
        focus: true
    }

    MessageBar {
        id: messageBar
    }

    Connections {
        target: Messages

        function onRequested(text: string, actionText: string, action: var) {
            messageBar.show(text, actionText, action)
        }

        function onDismissed() {
            messageBar.hide()
        }
    }

    Component {
        id: dashboardComponent

        DashboardScreen {}
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        property var dashboard

        function init() {
            Fixture.clear()
            AppState.chooseTheme("light")
            messageBar.hide()
            dashboard = stack.push(dashboardComponent, {}, StackView.Immediate)
            stack.forceActiveFocus()
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
        }

        function seed(titles) {
            const ids = titles.map(title => Fixture.addNote({ title: title, body: "Text om " + title }))
            tryCompare(AppState.notes, "count", titles.length)
            return ids.reverse()
        }

        function topScreen() { return stack.currentItem.objectName }
        function settle() { tryCompare(stack, "busy", false) }
        function focused() { return root.Window.activeFocusItem }
        function grid() { return findChild(dashboard, "notesGrid") }

        function type(text) {
            for (const character of text)
                keyClick(character === " " ? Qt.Key_Space : character)
        }

        // Presses Tab until the condition holds, as a user would.
        function tabUntil(condition) {
            const stops = []
            for (let i = 0; i < 40 && !condition(); ++i) {
                keyClick(Qt.Key_Tab)
                stops.push(focused() ? focused().objectName : "none")
            }
            verify(condition(), "Tab went " + stops.join(", "))
        }

        function tabTo(name) {
            tabUntil(() => focused() && focused().objectName === name)
        }

        function test_newNoteOpensWithTheTitleSelected() {
            keySequence(StandardKey.New)
            settle()
            compare(topScreen(), "editorScreen")
            const title = findChild(stack.currentItem, "titleField")
            verify(title.activeFocus)
            compare(title.selectedText, "Untitled")

            type("Inkop")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(stack.currentItem, "bodyField").activeFocus)
            type("mjolk")
            keySequence(StandardKey.Save)
            // Written at once, not after the autosave's pause.
            const id = stack.currentItem.editor.editedId
            compare(Fixture.stored(id).title, "Inkop")
            compare(Fixture.stored(id).body, "mjolk")
        }

        function test_escapeLeavesTheEditorWithTheEditWritten() {
            const [id] = seed(["Brev"])
            dashboard.openEditor(id)
            settle()
            findChild(stack.currentItem, "bodyField").forceActiveFocus()
            type("Hej")
            keyClick(Qt.Key_Escape)
            settle()
            compare(topScreen(), "dashboardScreen")
            // The editor opened with the caret at the end of the text.
            compare(Fixture.stored(id).body, "Text om BrevHej")
        }

        function test_escapeInTheTagFieldKeepsTheEditor() {
            const [id] = seed(["Taggad"])
            dashboard.openEditor(id)
            settle()
            mouseClick(findChild(stack.currentItem, "addTagButton"))
            const tagField = findChild(stack.currentItem, "tagField")
            tryVerify(() => tagField.activeFocus)
            type("ny")
            keyClick(Qt.Key_Escape)
            compare(topScreen(), "editorScreen")
            verify(!tagField.visible)
            compare(Fixture.stored(id).tags, [])
        }

        function test_findAndEscapeInTheSearch() {
            seed(["Kanel", "Kardemumma"])
            keySequence(StandardKey.Find)
            const search = findChild(dashboard, "searchField")
            verify(search.activeFocus)
            type("kanel")
            compare(AppState.query, "kanel")
            compare(AppState.notes.count, 1)
            keyClick(Qt.Key_Escape)
            compare(search.text, "")
            compare(AppState.query, "")
            compare(AppState.notes.count, 2)
        }

        function test_settingsShortcutAndEscapeBack() {
            keyClick(Qt.Key_Comma, Qt.ControlModifier)
            settle()
            compare(topScreen(), "settingsScreen")
            keyClick(Qt.Key_Escape)
            settle()
            compare(topScreen(), "dashboardScreen")
            // From a field too.
            dashboard.openSettings()
            settle()
            findChild(stack.currentItem, "input").forceActiveFocus()
            keyClick(Qt.Key_Escape)
            settle()
            compare(topScreen(), "dashboardScreen")
        }

        // Enter on a card opens the note with the caret at the end of its body, ready to go on.
        function test_enterOpensWithTheCaretAtTheEnd() {
            const [id] = seed(["Dagbok"])
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            settle()
            compare(topScreen(), "editorScreen")
            const body = findChild(stack.currentItem, "bodyField")
            tryVerify(() => body.activeFocus)
            compare(body.cursorPosition, body.length)
            type("!")
            keySequence(StandardKey.Save)
            compare(Fixture.stored(id).body, "Text om Dagbok!")
        }

        // The tags row by keyboard alone: Tab reaches "Lägg till tagg" and each chip's remove button;
        // Enter adds, Delete, Enter and Space remove.
        function test_tagsByKeyboard_data() {
            return [
                { tag: "Delete", key: Qt.Key_Delete },
                { tag: "Enter", key: Qt.Key_Return },
                { tag: "Space", key: Qt.Key_Space },
            ]
        }

        function test_tagsByKeyboard(data) {
            const [id] = seed(["Taggar"])
            dashboard.openEditor(id)
            settle()
            findChild(stack.currentItem, "titleField").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(focused().objectName, "addTagButton")
            verify(findChild(focused(), "focusRing").visible)
            keyClick(Qt.Key_Return)
            const tagField = findChild(stack.currentItem, "tagField")
            tryVerify(() => tagField.activeFocus)
            type("mat")
            keyClick(Qt.Key_Return)
            tryVerify(() => Fixture.stored(id).tags.join() === "mat")

            findChild(stack.currentItem, "titleField").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(focused().objectName, "removeButton")
            compare(focused().Accessible.name, "Ta bort taggen mat")
            keyClick(data.key)
            tryVerify(() => Fixture.stored(id).tags.length === 0)
            // The keyboard stays in the row.
            compare(focused().objectName, "addTagButton")
        }

        // The undo message belongs to the dashboard: another screen takes it away, and it goes by
        // itself after ten seconds; the undo key still takes the note back until the next change.
        function test_undoMessageStaysWithTheDashboard() {
            const [kept, other] = seed(["Kvar", "Annan"])
            dashboard.forceActiveFocus()
            TrashWithUndo.moveToTrash(kept)
            tryVerify(() => messageBar.visible)
            compare(findChild(messageBar, "hideTimer").interval, 10000)
            verify(findChild(messageBar, "hideTimer").running)

            dashboard.openSettings()
            settle()
            tryVerify(() => !messageBar.visible)
            keyClick(Qt.Key_Escape)
            settle()
            compare(topScreen(), "dashboardScreen")
            keySequence(StandardKey.Undo)
            verify(!Fixture.isTrashed(kept))

            TrashWithUndo.moveToTrash(kept)
            wait(0)
            AppState.noteActions.toggleFavorite(other)
            tryCompare(AppState.noteActions, "undoableTrash", "")
            keySequence(StandardKey.Undo)
            verify(Fixture.isTrashed(kept))
        }

        // Shortcuts belong to the screen on top, and Delete in a text field edits the text.
        function test_shortcutsStayWithTheirScreen() {
            const [id] = seed(["Kvar"])
            dashboard.openEditor(id)
            settle()
            keySequence(StandardKey.New)
            keyClick(Qt.Key_Comma, Qt.ControlModifier)
            compare(stack.depth, 2)
            compare(AppState.noteCount, 1)

            stack.pop(StackView.Immediate)
            dashboard.openSettings()
            settle()
            keySequence(StandardKey.New)
            keySequence(StandardKey.Save)
            compare(stack.depth, 2)
            compare(AppState.noteCount, 1)

            stack.pop(StackView.Immediate)
            keySequence(StandardKey.Find)
            type("kv")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Delete)
            compare(findChild(dashboard, "searchField").text, "k")
            verify(!Fixture.isTrashed(id))
        }

        function test_arrowsWalkTheGridAndEnterOpens() {
            const ids = seed(["Ett", "Två", "Tre", "Fyra"])
            // 1280 wide: three columns.
            keyClick(Qt.Key_Right)
            verify(grid().activeFocus)
            compare(grid().currentIndex, 0)
            verify(findChild(grid().currentItem, "focusRing").visible)
            keyClick(Qt.Key_Left)
            compare(grid().currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(grid().currentIndex, 3)
            verify(findChild(grid().currentItem, "focusRing").visible)
            verify(!findChild(grid().itemAtIndex(0), "focusRing").visible)
            keyClick(Qt.Key_Return)
            settle()
            compare(stack.currentItem.editor.editedId, ids[3])

            // Back on the dashboard the walk goes on where it stood.
            keyClick(Qt.Key_Escape)
            settle()
            verify(grid().activeFocus)
            compare(grid().currentIndex, 3)
        }

        function test_trashingOffersTheSameUndo_data() {
            return [
                { tag: "Delete on a card", trash: id => { keyClick(Qt.Key_Right); keyClick(Qt.Key_Delete) } },
                { tag: "card menu", trash: id => grid().itemAtIndex(0).chooseMenuAction("trash") },
                { tag: "editor menu", trash: id => { dashboard.openEditor(id); settle(); stack.currentItem.moveToTrash(); settle() } },
            ]
        }

        function test_trashingOffersTheSameUndo(data) {
            const [id] = seed(["Slängd"])
            data.trash(id)
            tryVerify(() => Fixture.isTrashed(id))
            compare(topScreen(), "dashboardScreen")
            compare(findChild(messageBar, "messageText").text, "Anteckning flyttad till papperskorg")
            compare(findChild(messageBar, "messageAction").text, "ÅNGRA")
            tryVerify(() => findChild(messageBar, "messageAction").visible)
            keySequence(StandardKey.Undo)
            verify(!Fixture.isTrashed(id))
            // The undo is taken once.
            Fixture.clear()
            keySequence(StandardKey.Undo)
            compare(AppState.noteCount, 0)
        }

        // Creates, edits, trashes, undoes and deletes a note with the keyboard alone.
        function test_keyboardWalkThrough() {
            keySequence(StandardKey.New)
            settle()
            type("Handla")
            // Tab walks from the title through the tags row to the body.
            keyClick(Qt.Key_Tab)
            compare(focused().objectName, "addTagButton")
            keyClick(Qt.Key_Tab)
            type("ost")
            keyClick(Qt.Key_Escape)
            settle()
            compare(topScreen(), "dashboardScreen")
            const id = grid().itemAtIndex(0).noteId
            compare(Fixture.stored(id).title, "Handla")
            compare(Fixture.stored(id).body, "ost")

            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Delete)
            verify(Fixture.isTrashed(id))
            keySequence(StandardKey.Undo)
            verify(!Fixture.isTrashed(id))
            // The card comes back with the keyboard on it.
            tryVerify(() => grid().activeFocus)
            keyClick(Qt.Key_Delete)
            verify(Fixture.isTrashed(id))

            tabTo("navTrash")
            keyClick(Qt.Key_Space)
            verify(AppState.showTrash)
            tabUntil(() => grid().activeFocus)
            keyClick(Qt.Key_Delete)
            const sheet = findChild(dashboard, "trashSheet")
            tryCompare(sheet, "opened", true)
            tabTo("sheetForever")
            keyClick(Qt.Key_Space)
            tryVerify(() => !Fixture.exists(id))
        }
    }
}
