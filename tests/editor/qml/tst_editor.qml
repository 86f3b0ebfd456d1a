// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

Item {
    id: root

    width: 1000
    height: 900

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
        id: editorComponent

        EditorScreen {}
    }

    TestCase {
        name: "EditorScreen"
        when: windowShown

        function openEditor(id) {
            const screen = stack.push(editorComponent, { noteId: id }, StackView.Immediate)
            verify(screen)
            waitForRendering(screen)
            return screen
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function focusBodyAtEnd(screen) {
            const body = findChild(screen, "bodyField")
            body.forceActiveFocus()
            body.cursorPosition = body.length
            return body
        }

        // Lets a pending autosave expire, so the next check starts from a quiet editor.
        function settle(screen) {
            screen.editor.flushNow()
            wait(600)
        }

        function cleanup() {
            stack.pop(null, StackView.Immediate)
            AppState.clock.release()
        }

        function test_opensTheNoteOrFallsBackToTheFirst() {
            const id = Fixture.addNote({ title: "Inköp", body: "mjölk", tags: ["hem"] })
            let screen = openEditor(id)
            compare(screen.titleCtl, "Inköp")
            compare(screen.bodyCtl, "mjölk")
            compare(findChild(screen, "savedLabel").text, "sparat just nu")
            stack.pop(null, StackView.Immediate)

            Fixture.addNote({ title: "Senast sparad", body: "", tags: [] })
            screen = openEditor("finns-inte")
            compare(screen.titleCtl, "Senast sparad")
        }

        function test_oneWriteAboutHalfASecondAfterTheLastKey() {
            const id = Fixture.addNote({ title: "Dagbok", body: "", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            settle(screen)
            const before = Fixture.writes

            let lastKey = 0
            for (const character of "hej du") {
                wait(150)
                compare(Fixture.writes, before, "no write while typing continues")
                keyClick(character)
                lastKey = Date.now()
            }
            tryCompare(Fixture, "writes", before + 1, 2000)
            verify(Date.now() - lastKey >= 450, "written " + (Date.now() - lastKey) + " ms after the last key")
            compare(Fixture.stored(id).body, "hej du")
            wait(700)
            compare(Fixture.writes, before + 1)
        }

        function test_cursorMovesWriteNothing() {
            const id = Fixture.addNote({ title: "Markör", body: "abc def", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            settle(screen)
            const before = Fixture.writes

            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left, Qt.ShiftModifier)
            keyClick(Qt.Key_Home)
            wait(800)
            compare(Fixture.writes, before)
        }

        function test_flushRules_data() {
            return [
                { tag: "title only renames the file", title: "Ny titel", body: "text", storedTitle: "Ny titel", renamed: true, writes: 1 },
                { tag: "body only keeps the file name", title: "Gammal", body: "ny text", storedTitle: "Gammal", renamed: false, writes: 1 },
                { tag: "blank title keeps the old one", title: "   ", body: "ny text", storedTitle: "Gammal", renamed: false, writes: 1 },
                { tag: "spaces around the title are no change", title: "  Gammal ", body: "text", storedTitle: "Gammal", renamed: false, writes: 0 },
            ]
        }

        function test_flushRules(data) {
            const id = Fixture.addNote({ title: "Gammal", body: "text", tags: [] })
            const fileName = Fixture.stored(id).fileName
            const screen = openEditor(id)
            const before = Fixture.writes

            screen.titleCtl = data.title
            screen.bodyCtl = data.body
            tryCompare(Fixture, "writes", before + data.writes, 2000)
            wait(data.writes === 0 ? 700 : 0)
            compare(Fixture.writes, before + data.writes)

            const stored = Fixture.stored(id)
            compare(stored.title, data.storedTitle)
            compare(stored.body, data.body)
            compare(stored.fileName !== fileName, data.renamed)
            if (data.renamed)
                compare(stored.fileName, "Ny titel — " + id + ".md")
        }

        function test_closingRightAfterAKeyStillWrites() {
            const id = Fixture.addNote({ title: "Stängs", body: "", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type("sista")
            wait(100)
            stack.pop(null, StackView.Immediate)
            tryVerify(() => Fixture.stored(id).body === "sista", 1000)
        }

        function test_savedLabelFollowsTheClock() {
            const id = Fixture.addNote({ title: "Klocka", body: "", tags: [] })
            const screen = openEditor(id)
            const label = findChild(screen, "savedLabel")
            compare(label.text, "sparat just nu")
            const start = Date.now()
            AppState.clock.holdAt(new Date(start + 90 * 1000))
            compare(label.text, "sparat 1m sedan")
            AppState.clock.holdAt(new Date(start + 5 * 60 * 1000 + 1000))
            compare(label.text, "sparat 5m sedan")
        }

        // After moving from the title to the body only the body draws a caret, and it blinks.
        function test_onlyTheFocusedFieldShowsABlinkingCaret() {
            const id = Fixture.addNote({ title: "Markör", body: "text", tags: [] })
            const screen = openEditor(id)
            const title = findChild(screen, "titleField")
            const body = findChild(screen, "bodyField")
            mouseClick(title, 20, title.height / 2)
            verify(title.activeFocus)
            const titleCaret = findChild(title, "textCursor")
            verify(titleCaret.visible)

            mouseClick(body, 5, 5)
            const bodyCaret = findChild(body, "textCursor")
            verify(body.activeFocus)
            verify(!titleCaret.visible, "the title no longer draws its caret")
            verify(bodyCaret.visible)

            const flash = Qt.styleHints.cursorFlashTime
            verify(flash > 0)
            tryCompare(bodyCaret, "opacity", 0, flash)
            tryCompare(bodyCaret, "opacity", 1, flash)
            tryCompare(bodyCaret, "opacity", 0, flash)
            keyClick(Qt.Key_Right)
            compare(bodyCaret.opacity, 1, "a move shows the caret at once")
        }

        function test_bodyLinesAreOneAndThreeQuarterFontSizesHigh() {
            const id = Fixture.addNote({ title: "Rader", body: "ett\ntvå\ntre\nfyra", tags: [] })
            const screen = openEditor(id)
            const body = findChild(screen, "bodyField")
            compare(body.font.pixelSize, 15)
            fuzzyCompare(body.contentHeight, 4 * 15 * 1.75, 2)
            compare(body.lineCount, 4)
        }

        // The one tooltip of the application, here on the editor's buttons: dark with white text.
        function test_tooltipsAreDarkWithWhiteText_data() {
            return [
                { tag: "light", theme: "light", background: "#1a1b22" },
                { tag: "dark", theme: "dark", background: "#1f2030" },
            ]
        }

        function test_tooltipsAreDarkWithWhiteText(data) {
            Theme.choice = data.theme
            const id = Fixture.addNote({ title: "Tips", body: "", tags: [] })
            const screen = openEditor(id)
            const button = findChild(screen, "attachButton")
            mouseMove(button, button.width / 2, button.height / 2)
            const tip = findChild(button, "hintToolTip")
            tryCompare(tip, "opened", true, 2000)
            compare(tip.text, "Bifoga bild")
            compare(String(tip.background.color), data.background)
            compare(String(tip.contentItem.color), "#ffffff")
            mouseMove(screen, 5, screen.height - 5)
            Theme.choice = "light"
        }

        // The path bar of Qt's own file dialog: the item with the bar's two parts.
        function pathBarIn(item) {
            if (item.buttonDelegate !== undefined && item.upButton !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = pathBarIn(item.children[i])
                if (found)
                    return found
            }
            return null
        }

        // That dialog draws its path bar on white, under the dark theme's light text, unless the
        // screen tints it.
        function test_filePickerPathBarIsReadableInTheDarkTheme() {
            Theme.choice = "dark"
            const screen = openEditor(Fixture.addNote({ title: "Bild", body: "", tags: [] }))
            const picker = findChild(screen, "imagePicker")
            picker.open()
            tryVerify(() => {
                const bar = pathBarIn(screen.Overlay.overlay)
                return bar !== null && String(bar.background.color) === String(Theme.colors.surfaceContainerHigh)
            }, 3000)
            picker.reject()
            Theme.choice = "light"
        }

        function test_copyTakesTheBodyAsLastWritten() {
            const id = Fixture.addNote({ title: "Kopia", body: "sparad", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type("!")
            mouseClick(findChild(screen, "menuButton"))
            const copy = findChild(screen, "copyItem")
            tryVerify(() => copy.visible)
            mouseClick(copy)
            compare(Clipboard.text(), "sparad")
            compare(messages.signalArguments[messages.count - 1][0], "Text kopierad")
        }

        function test_trashClosesTheEditorWithTheNoteInTheTrash() {
            const id = Fixture.addNote({ title: "Skräp", body: "", tags: [] })
            const screen = openEditor(id)
            mouseClick(findChild(screen, "menuButton"))
            const trash = findChild(screen, "trashItem")
            tryVerify(() => trash.visible)
            mouseClick(trash)
            tryCompare(stack, "depth", 1)
            verify(Fixture.stored(id).trashed)
        }

        function test_favouriteStarFollowsTheRepository() {
            const id = Fixture.addNote({ title: "Favorit", body: "", tags: [] })
            const screen = openEditor(id)
            const star = findChild(screen, "favoriteButton")
            compare(star.tip, "Markera som favorit")
            mouseClick(star)
            tryCompare(star, "tip", "Ta bort favorit")
            verify(Fixture.stored(id).favorite)
        }

        // Tags row

        function test_enterAddsOneNormalisedTagAndClosesTheField() {
            const id = Fixture.addNote({ title: "Taggar", body: "", tags: ["Id"] })
            const screen = openEditor(id)
            const row = findChild(screen, "tagsRow")
            const field = findChild(screen, "tagField")
            verify(!field.visible)

            mouseClick(findChild(screen, "addTagButton"))
            verify(field.visible)
            tryVerify(() => field.activeFocus)
            type("#Min Tagg")
            keyClick(Qt.Key_Return)

            compare(screen.editor.tags, ["Id", "Min-Tagg"])
            compare(Fixture.stored(id).tags, ["Id", "Min-Tagg"])
            verify(!field.visible)
            verify(findChild(screen, "addTagButton").visible)
            compare(field.text, "")

            mouseClick(findChild(screen, "addTagButton"))
            tryVerify(() => field.activeFocus)
            type("Id")
            keyClick(Qt.Key_Return)
            compare(Fixture.stored(id).tags, ["Id", "Min-Tagg"])
        }

        function test_spacesOnlyOrATapOutsideAddNothing() {
            const id = Fixture.addNote({ title: "Inget", body: "", tags: [] })
            const screen = openEditor(id)
            const field = findChild(screen, "tagField")

            mouseClick(findChild(screen, "addTagButton"))
            tryVerify(() => field.activeFocus)
            type("   ")
            keyClick(Qt.Key_Return)
            verify(!field.visible)

            mouseClick(findChild(screen, "addTagButton"))
            tryVerify(() => field.activeFocus)
            type("kasta")
            const body = findChild(screen, "bodyField")
            mouseClick(body)
            verify(!field.visible)
            compare(field.text, "")
            verify(body.activeFocus, "the tap outside still reaches the body")
            compare(screen.editor.tags, [])
            compare(Fixture.stored(id).tags, [])
        }

        function test_chipRemovesItsTag() {
            const id = Fixture.addNote({ title: "Chips", body: "", tags: ["a", "b"] })
            const screen = openEditor(id)
            const first = findChild(screen, "tagPill")
            compare(first.tag, "a")
            mouseClick(findChild(first, "removeButton"))
            compare(screen.editor.tags, ["b"])
            compare(Fixture.stored(id).tags, ["b"])
        }

        function test_removingAMissingTagStillSaves() {
            const id = Fixture.addNote({ title: "Saknas", body: "", tags: ["a", "a"] })
            const screen = openEditor(id)
            const before = Fixture.writes
            screen.editor.removeTag("zzz")
            tryCompare(Fixture, "writes", before + 1)
            screen.editor.removeTag("a")
            compare(Fixture.stored(id).tags, [])
        }

        // Images

        function test_dropAttachesOnlyImagesInOrder() {
            const id = Fixture.addNote({ title: "Bilder", body: "", tags: [] })
            const screen = openEditor(id)
            const photo = Fixture.makeImage("photo.JPG", "red")
            const scan = Fixture.makeImage("scan.jpeg", "blue")
            const text = Fixture.makeFile("notes.txt", "inte en bild")
            verify(!findChild(screen, "attachmentsSection").visible)

            screen.dragging = true
            screen.addDroppedFiles([photo, scan, text])

            verify(!screen.dragging)
            const links = Fixture.stored(id).attachments
            compare(links.length, 2)
            verify(links[0].startsWith("../attachments/") && links[0].endsWith(".jpg"), links[0])
            verify(links[1].endsWith(".jpeg"), links[1])
            compare(screen.editor.attachments, links)
            verify(findChild(screen, "attachmentsSection").visible)
            compare(findChild(screen, "attachmentCountText").text, "2")
        }

        function test_theSameImageTwiceGivesOneLink() {
            const id = Fixture.addNote({ title: "Dubbel", body: "", tags: [] })
            const screen = openEditor(id)
            const image = Fixture.makeImage("same.png", "green")
            screen.addDroppedFiles([image])
            screen.addDroppedFiles([image])
            compare(Fixture.stored(id).attachments.length, 1)
        }

        function test_removeButtonFadesInAndTheDialogAsksFirst() {
            const id = Fixture.addNote({ title: "Ta bort", body: "", tags: [] })
            const screen = openEditor(id)
            screen.addDroppedFiles([Fixture.makeImage("keep.png", "yellow")])
            waitForRendering(screen)
            const tile = findChild(screen, "attachmentTile")
            const remove = findChild(tile, "removeImageButton")
            mouseMove(screen, 5, 5)
            compare(remove.opacity, 0)

            mouseMove(tile, tile.width / 2, 40)
            tryCompare(remove, "opacity", 1, 400)
            mouseClick(remove)
            const dialog = findChild(screen, "removeImageDialog")
            tryCompare(dialog, "opened", true)

            mouseClick(screen, 5, screen.height - 5)
            tryCompare(dialog, "visible", false)
            compare(Fixture.stored(id).attachments.length, 1)
            compare(screen.editor.attachments.length, 1)

            screen.removeImage(screen.editor.attachments[0])
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "confirmButton"))
            compare(Fixture.stored(id).attachments, [])
            verify(!findChild(screen, "attachmentsSection").visible)
        }

        function test_aMissingFileShowsTheMissingBox() {
            const id = Fixture.addNote({ title: "Borta", body: "", tags: [] })
            const screen = openEditor(id)
            screen.addDroppedFiles([Fixture.makeImage("gone.png", "purple")])
            compare(findChild(findChild(screen, "attachmentTile"), "missingText").visible, false)

            verify(Fixture.deleteAttachment(screen.editor.attachments[0]))
            screen.editor.addTag("omritad")

            const missing = findChild(findChild(screen, "attachmentTile"), "missingText")
            verify(missing.visible)
            compare(missing.text, "Bilden hittas inte")
            compare(findChild(screen, "attachmentCountText").text, "1")
        }

        // Other programs

        function lastMessage() {
            return messages.count > 0 ? messages.signalArguments[messages.count - 1][0] : ""
        }

        function test_followsAVersionWrittenElsewhere_data() {
            return [{ tag: "in place", how: "in place" }, { tag: "write and rename", how: "rename" },
                    { tag: "cloud sync", how: "cloud" }]
        }

        function test_followsAVersionWrittenElsewhere(data) {
            const id = Fixture.addNote({ title: "Följ", body: "första raden", tags: [] })
            const screen = openEditor(id)
            const body = focusBodyAtEnd(screen)
            body.cursorPosition = 6
            const writes = Fixture.writes
            Fixture.writeElsewhere(id, "första raden\noch en till", data.how)
            tryCompare(screen, "bodyCtl", "första raden\noch en till", 1000)
            compare(body.cursorPosition, 6)
            wait(700)
            compare(Fixture.stored(id).body, "första raden\noch en till")
            compare(Fixture.conflictCopiesOf(id), [])
            verify(Fixture.writes <= writes + 1)
        }

        function test_typingMeanwhileKeepsBothVersions_data() {
            return [{ tag: "in place", how: "in place" }, { tag: "write and rename", how: "rename" },
                    { tag: "cloud sync", how: "cloud" }]
        }

        function test_typingMeanwhileKeepsBothVersions(data) {
            const id = Fixture.addNote({ title: "Krock", body: "bas", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type(" skrivet")
            Fixture.writeElsewhere(id, "bas från annat håll", data.how)
            tryVerify(() => Fixture.stored(id).body === "bas skrivet", 1500)
            compare(Fixture.conflictCopiesOf(id), ["bas från annat håll"])
            compare(lastMessage(), "Anteckningen ändrades i ett annat program. Den versionen sparades som en konfliktkopia.")
            compare(screen.bodyCtl, "bas skrivet")
        }

        function test_aStarFromOmbrelCliIsKeptUnderTyping() {
            const id = Fixture.addNote({ title: "Stjärna", body: "text", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type("!")
            compare(Fixture.runCli(["favorite", id]), 0)
            settle(screen)
            verify(Fixture.stored(id).favorite)
            compare(Fixture.stored(id).body, "text!")
            compare(Fixture.conflictCopiesOf(id), [])
        }

        function test_trashedElsewhereEndsTheEditingKeepingTheTyping() {
            const id = Fixture.addNote({ title: "Bort", body: "text", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type("!")
            compare(Fixture.runCli(["trash", id]), 0)
            tryCompare(stack, "depth", 1, 1500)
            tryCompare(stack, "busy", false)
            compare(lastMessage(), "Anteckningen flyttades till papperskorgen i ett annat program")
            verify(Fixture.stored(id).trashed)
            compare(Fixture.stored(id).body, "text!")
        }

        function test_removedElsewhereIsNotBroughtBack() {
            const id = Fixture.addNote({ title: "Raderad", body: "text", tags: [] })
            const screen = openEditor(id)
            focusBodyAtEnd(screen)
            type("!")
            Fixture.removeElsewhere(id)
            tryCompare(stack, "depth", 1, 1500)
            tryCompare(stack, "busy", false)
            compare(lastMessage(), "Anteckningen togs bort i ett annat program. Det du skrev sparades som en konfliktkopia.")
            compare(Fixture.stored(id), {})
            compare(Fixture.conflictCopiesOf(id), ["text!"])
        }
    }
}
