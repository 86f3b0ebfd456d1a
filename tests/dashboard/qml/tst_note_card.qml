// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Ombrel
import Ombrel.Testing

Item {
    id: root

    width: 400
    height: 500

    Component {
        id: cardComponent

        NoteCard {
            width: 320
            height: 305
            noteId: ""
            title: "Anteckning"
            preview: "Lite text"
            tags: []
            favorite: false
            imageUrl: ""
            modifiedAt: new Date()
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    TestCase {
        name: "NoteCard"
        when: windowShown

        function init() {
            Fixture.clear()
        }

        function makeCard(properties) {
            const card = createTemporaryObject(cardComponent, root, properties || {})
            verify(card)
            return card
        }

        function test_atMostThreeTagPills_data() {
            return [
                { tag: "none", tags: [], pills: 0, more: "" },
                { tag: "three", tags: ["a", "b", "c"], pills: 3, more: "" },
                { tag: "four", tags: ["a", "b", "c", "d"], pills: 3, more: "+1" },
                { tag: "five", tags: ["a", "b", "c", "d", "e"], pills: 3, more: "+2" },
            ]
        }

        function test_atMostThreeTagPills(data) {
            const card = makeCard({ tags: data.tags })
            const flow = findChild(card, "cardTags")
            let pills = 0
            for (let i = 0; i < flow.children.length; ++i) {
                if (flow.children[i].tag !== undefined)
                    ++pills
            }
            compare(pills, data.pills)
            const more = findChild(card, "moreTags")
            compare(more.visible, data.more !== "")
            if (data.more !== "")
                compare(more.text, data.more)
        }

        // A tag too long for the card is cut with "…" inside the card, clear of the age.
        function test_longTagStaysInsideTheCard() {
            const card = makeCard({ tags: ["en-mycket-lang-tagg-som-aldrig-tar-slut-i-den-har-anteckningen"] })
            const flow = findChild(card, "cardTags")
            const text = findChild(card, "pillText")
            const pill = text.parent
            tryVerify(() => text.truncated)
            const pillBox = pill.mapToItem(card, 0, 0, pill.width, pill.height)
            const ageBox = findChild(card, "cardAge").mapToItem(card, 0, 0, 1, 1)
            verify(pillBox.x + pillBox.width <= ageBox.x, "the pill reaches into the age")
            verify(pillBox.x + pillBox.width <= card.width)
            verify(pill.width <= flow.width)
        }

        // Tag pills keep WCAG AA contrast (4.5:1 for their 11 px text) on the card in both looks,
        // the light yellow tags included.
        function test_tagPillTextIsReadable_data() {
            return ["light", "dark"].map(look => ({ tag: look, look: look }))
        }

        function test_tagPillTextIsReadable(data) {
            AppState.chooseTheme(data.look)
            const tags = []
            for (let code = 97; code < 97 + 26; ++code)
                tags.push(String.fromCharCode(code) + "x")
            for (const tag of tags) {
                const card = makeCard({ tags: [tag] })
                const text = findChild(card, "pillText")
                const pill = text.parent
                verify(Theme.contrastRatio(text.color, pill._fill) >= 4.5,
                       tag + ": " + Theme.contrastRatio(text.color, pill._fill).toFixed(2) + ":1")
            }
            AppState.chooseTheme("light")
        }

        function test_screenReaderReadsTheCard() {
            const card = makeCard({ title: "Inköp", favorite: true })
            compare(card.Accessible.role, Accessible.ListItem)
            compare(card.Accessible.name, "Inköp")
            compare(card.Accessible.description, "Favorit, just nu")
            const star = findChild(card, "starButton")
            compare(star.Accessible.name, "Favorit")
            verify(star.Accessible.checked)
        }

        function test_imageShortensThePreview_data() {
            return [
                { tag: "with image", withImage: true, lines: 4 },
                { tag: "without image", withImage: false, lines: 10 },
            ]
        }

        function test_imageShortensThePreview(data) {
            Fixture.writeImage("card.png")
            const card = makeCard({ imageUrl: data.withImage ? Fixture.attachmentUrl("card.png") : "" })
            compare(findChild(card, "cardImage").visible, data.withImage)
            compare(findChild(card, "cardPreview").maximumLineCount, data.lines)
        }

        function test_emptyBodyInvitesToWrite() {
            const card = makeCard({ preview: "" })
            compare(findChild(card, "cardPreview").text, "Tom anteckning. Klicka för att börja skriva.")
        }

        function test_accentIsTheFirstTagsColour() {
            verify(Qt.colorEqual(makeCard({ tags: ["abc", "work"] }).accent, "#62da86"))
            verify(Qt.colorEqual(makeCard({ tags: [] }).accent, Theme.colors.primary))
        }

        function test_contextMenuEntries_data() {
            return [
                { tag: "live note", inTrash: false, favorite: false,
                  texts: ["Öppna", "Markera som favorit", "Till papperskorg"] },
                { tag: "live favourite", inTrash: false, favorite: true,
                  texts: ["Öppna", "Ta bort favorit", "Till papperskorg"] },
                { tag: "in the trash", inTrash: true, favorite: false,
                  texts: ["Återställ från papperskorg", "Radera permanent"] },
            ]
        }

        function test_contextMenuEntries(data) {
            const card = makeCard({ inTrash: data.inTrash, favorite: data.favorite })
            mouseClick(card, 100, 200, Qt.RightButton)
            const menu = card.contextMenu
            tryCompare(menu, "opened", true)
            const texts = []
            for (let i = 0; i < menu.count; ++i)
                texts.push(menu.itemAt(i).text)
            compare(texts, data.texts)
            verify(Math.abs(menu.x - 100) <= 1 && Math.abs(menu.y - 200) <= 1)
            menu.close()
        }

        function test_longPressOpensTheMenuOffTouchPlatforms() {
            const card = makeCard()
            mousePress(card, 60, 120)
            tryCompare(card.contextMenu, "opened", true, 3000)
            mouseRelease(card, 60, 120)
            card.contextMenu.close()
        }

        function test_menuChoicesReachTheRepository() {
            const id = Fixture.addNote({ title: "Menyval" })
            const tapped = createTemporaryObject(spyComponent, root, { signalName: "tapped" })
            const card = makeCard({ noteId: id })
            tapped.target = card

            card.chooseMenuAction("open")
            compare(tapped.count, 1)
            card.chooseMenuAction("favorite")
            verify(Fixture.isFavorite(id))
            card.chooseMenuAction("trash")
            verify(Fixture.isTrashed(id))
            verify(!Fixture.isFavorite(id))
            card.chooseMenuAction("restore")
            verify(!Fixture.isTrashed(id))
            card.chooseMenuAction("forever")
            verify(!Fixture.exists(id))
        }

        function test_tapOpensAndStarTogglesWithoutOpening() {
            const id = Fixture.addNote({ title: "Stjärna" })
            const card = makeCard({ noteId: id })
            const tapped = createTemporaryObject(spyComponent, root, { target: card, signalName: "tapped" })
            mouseClick(findChild(card, "starButton"))
            verify(Fixture.isFavorite(id))
            compare(tapped.count, 0)
            mouseClick(card, 100, 200)
            compare(tapped.count, 1)
        }

        function test_hoverLiftsTheCard() {
            const card = makeCard({ tags: ["abc"] })
            const frame = findChild(card, "dismissible-")
            mouseMove(card, 100, 100)
            tryCompare(card, "hovered", true)
            tryCompare(frame, "y", -3)
            verify(Qt.colorEqual(frame.border.color, Qt.alpha(card.accent, 0.6)))
            mouseMove(root, 390, 490)
            tryCompare(card, "hovered", false)
            tryCompare(frame, "y", 0)
        }

        function test_swipeOnlyOnTouchPlatformsOutsideTheTrashAndUndoPutsTheStarBack() {
            compare(makeCard().swipeEnabled, false)
            compare(makeCard({ touchPlatform: true, inTrash: true }).swipeEnabled, false)

            const id = Fixture.addNote({ title: "Svep", favorite: true })
            const card = makeCard({ noteId: id, touchPlatform: true })
            const messages = createTemporaryObject(spyComponent, root, { target: Messages, signalName: "requested" })
            mouseDrag(card, 20, 150, 250, 0)
            tryCompare(messages, "count", 1)
            verify(Fixture.isTrashed(id))
            compare(messages.signalArguments[0][0], "Anteckning flyttad till papperskorg")
            compare(messages.signalArguments[0][1], "ÅNGRA")
            messages.signalArguments[0][2]()
            verify(!Fixture.isTrashed(id))
            verify(Fixture.isFavorite(id))
        }
    }
}
