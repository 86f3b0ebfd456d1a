// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

// The reading view: switching with Ctrl+E and the top bar's button, the mode kept per note on this
// device, ticking task items, which links open, the remote-image setting and the HTML export.
Item {
    id: root

    width: 1000
    height: 900

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Item {}
    }

    Component {
        id: editorComponent

        EditorScreen {}
    }

    Component {
        id: settingsComponent

        SettingsScreen {}
    }

    SignalSpy {
        id: messages

        target: Messages
        signalName: "requested"
    }

    TestCase {
        name: "ReadingView"
        when: windowShown

        function openEditor(id) {
            const screen = stack.push(editorComponent, { noteId: id }, StackView.Immediate)
            verify(screen)
            waitForRendering(screen)
            return screen
        }

        function reopen(id) {
            stack.pop(null, StackView.Immediate)
            return openEditor(id)
        }

        function openReading(body) {
            const id = Fixture.addNote({ title: "Läsning", body: body, tags: [] })
            const screen = openEditor(id)
            screen._toggleReading()
            const reader = findChild(screen, "readingView")
            verify(reader.visible)
            waitForRendering(reader)
            return { id: id, screen: screen, reader: reader }
        }

        // Clicks the character at a position of the view's text.
        function clickAt(reader, position) {
            const box = reader.positionToRectangle(position)
            mouseClick(reader, box.x + 4, box.y + box.height / 2)
        }

        // Clicks the checkbox of the task item with that index.
        function clickTask(reader, index) {
            const text = reader.getText(0, reader.length)
            const marks = []
            for (let at = 0; at < text.length; ++at) {
                if (text[at] === "☐" || text[at] === "☑")
                    marks.push(at)
            }
            verify(index < marks.length, "the view shows " + marks.length + " task items")
            clickAt(reader, marks[index])
        }

        function cleanup() {
            stack.pop(null, StackView.Immediate)
            ReadingPreferences.showRemoteImages = false
            messages.clear()
        }

        function test_ctrlESwitchesAndEachNoteKeepsItsMode() {
            const id = Fixture.addNote({ title: "Läge", body: "# Rubrik\n\ntext", tags: [] })
            const other = Fixture.addNote({ title: "Annan", body: "text", tags: [] })
            let screen = openEditor(id)
            const button = findChild(screen, "readingModeButton")
            verify(!screen.reading)
            verify(findChild(screen, "bodyField").visible)
            compare(button.contentItem.text, "Läsläge")

            keyClick(Qt.Key_E, Qt.ControlModifier)
            verify(screen.reading)
            verify(findChild(screen, "readingView").visible)
            verify(!findChild(screen, "bodyField").visible)
            compare(button.contentItem.text, "Redigera")

            screen = reopen(id)
            verify(screen.reading, "the note opens in the mode it was last shown in")
            screen = reopen(other)
            verify(!screen.reading, "another note keeps its own mode")

            screen = reopen(id)
            mouseClick(findChild(screen, "readingModeButton"))
            verify(!screen.reading)
            verify(findChild(screen, "bodyField").activeFocus)
            screen = reopen(id)
            verify(!screen.reading)
        }

        function test_tickingAnItemChangesOnlyItsLine_data() {
            const body = "- [ ] mjölk\n- [ ] bröd\n  - [x] råg\n\n1. [ ] `- [ ]` kod"
            return [
                { tag: "first", body: body, index: 0, mark: "☑", expected: "- [x] mjölk\n- [ ] bröd\n  - [x] råg\n\n1. [ ] `- [ ]` kod" },
                { tag: "nested and done", body: body, index: 2, mark: "☐", expected: "- [ ] mjölk\n- [ ] bröd\n  - [ ] råg\n\n1. [ ] `- [ ]` kod" },
                { tag: "numbered with a code span", body: body, index: 3, mark: "☑", expected: "- [ ] mjölk\n- [ ] bröd\n  - [x] råg\n\n1. [x] `- [ ]` kod" },
            ]
        }

        function test_tickingAnItemChangesOnlyItsLine(data) {
            const opened = openReading(data.body)
            const before = Fixture.writes
            clickTask(opened.reader, data.index)
            compare(opened.screen.bodyCtl, data.expected)
            tryCompare(Fixture, "writes", before + 1, 2000)
            compare(Fixture.stored(opened.id).body, data.expected)
            const marks = opened.reader.getText(0, opened.reader.length).match(/[☐☑]/g)
            compare(marks[data.index], data.mark, "the view shows the item's new state")
        }

        function test_onlyWebLinksOpen() {
            const opened = openReading("[webb](https://example.se/a) och [skript](javascript:alert(1)) och [fil](file:///etc/passwd)")
            const text = opened.reader.getText(0, opened.reader.length)
            clickAt(opened.reader, text.indexOf("webb") + 1)
            compare(Fixture.openedLinks(), ["https://example.se/a"])
            clickAt(opened.reader, text.indexOf("skript") + 1)
            clickAt(opened.reader, text.indexOf("fil") + 1)
            compare(Fixture.openedLinks(), ["https://example.se/a"])
            verify(!opened.reader.document.openExternal("javascript:alert(1)"))
            compare(Fixture.openedLinks(), ["https://example.se/a"])
        }

        function test_rawHtmlIsShownAsText() {
            const opened = openReading("<b>inte fet</b> <img src=x onerror=alert(1)>")
            compare(opened.reader.getText(0, opened.reader.length), "<b>inte fet</b> <img src=x onerror=alert(1)>")
        }

        function test_remoteImagesFollowTheSetting() {
            const settings = stack.push(settingsComponent, {}, StackView.Immediate)
            waitForRendering(settings)
            const option = findChild(settings, "remoteImagesOption")
            verify(!option.checked)
            mouseClick(findChild(settings, "remoteImagesSwitch"))
            verify(ReadingPreferences.showRemoteImages)
            verify(option.checked)
            mouseClick(option, 20, option.height / 2)
            verify(!ReadingPreferences.showRemoteImages)
            stack.pop(null, StackView.Immediate)

            const opened = openReading("![bild](http://127.0.0.1:9/bild.png)")
            const html = () => opened.reader.document.html
            verify(html().indexOf("<img") < 0)
            verify(opened.reader.getText(0, opened.reader.length).indexOf("127.0.0.1") >= 0, "the placeholder names the host")
            ReadingPreferences.showRemoteImages = true
            verify(html().indexOf('<img src="http://127.0.0.1:9/bild.png"') >= 0)
        }

        function test_exportWritesOneHtmlFile() {
            const id = Fixture.addNote({ title: "Export", body: "# Rubrik\n\n- [x] klar", tags: [] })
            const screen = openEditor(id)
            screen.bodyCtl = "# Rubrik\n\n- [x] klar\n\nosparad rad"
            const dialog = findChild(screen, "exportDialog")
            const file = Fixture.tempFile("export.html")
            dialog.start()
            dialog.close()
            dialog.selectedFile = file
            dialog.accepted()
            const html = Fixture.readText(file)
            verify(html.indexOf("<title>Export</title>") >= 0)
            verify(html.indexOf("<h1>Rubrik</h1>") >= 0)
            verify(html.indexOf("osparad rad") >= 0, "pending edits are written first")
            compare(messages.count, 1)
            compare(messages.signalArguments[0][0], "Exporterad som HTML")
        }
    }
}
