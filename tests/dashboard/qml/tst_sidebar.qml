// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Ombrel
import Ombrel.Testing

Item {
    id: root

    width: 268
    height: 700

    Component {
        id: sidebarComponent

        Sidebar { height: 700 }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        property var sidebar

        function init() {
            Fixture.clear()
            AppState.chooseTheme("system")
            sidebar = createTemporaryObject(sidebarComponent, root)
        }

        function countOf(name) {
            return findChild(findChild(sidebar, name), "count").text
        }

        function seed() {
            Fixture.addNote({ title: "a", tags: ["arbete"], favorite: true })
            Fixture.addNote({ title: "b", tags: ["arbete", "hem"] })
            Fixture.addNote({ title: "c", favorite: true, trashed: true })
            tryCompare(AppState, "trashCount", 1)
        }

        function test_withoutNotesEverythingIsEmpty() {
            tryCompare(AppState, "noteCount", 0)
            compare(countOf("navAll"), "0")
            compare(countOf("navFavorites"), "0")
            compare(countOf("navTrash"), "0")
            verify(findChild(sidebar, "navAll").selected)
            verify(findChild(sidebar, "emptyTags").visible)
            compare(findChild(sidebar, "tagCount").text, "0")
        }

        function test_countsLeaveTrashedFavouritesToTheTrash() {
            seed()
            tryCompare(findChild(findChild(sidebar, "navAll"), "count"), "text", "2")
            compare(countOf("navFavorites"), "1")
            compare(countOf("navTrash"), "1")
            verify(!findChild(sidebar, "emptyTags").visible)
            compare(findChild(sidebar, "tagCount").text, "2")
        }

        function test_navigationRowsSelectOneView() {
            seed()
            AppState.setQuery("a")
            const all = findChild(sidebar, "navAll")
            const favorites = findChild(sidebar, "navFavorites")
            const trash = findChild(sidebar, "navTrash")
            verify(all.selected)
            mouseClick(favorites)
            verify(favorites.selected && !all.selected)
            mouseClick(favorites)
            verify(all.selected && !favorites.selected)
            mouseClick(trash)
            verify(trash.selected && !all.selected)
            compare(AppState.query, "a")
            mouseClick(all)
            verify(all.selected && !trash.selected)
            compare(AppState.query, "")
        }

        function test_tagRowsSwitchAndClearTheTag() {
            seed()
            AppState.openTrash()
            const list = findChild(sidebar, "tagList")
            tryCompare(list, "count", 2)
            const work = findChild(sidebar, "tagRow-arbete")
            mouseClick(work)
            compare(AppState.activeTag, "arbete")
            verify(!AppState.showTrash)
            verify(work.selected)
            verify(!findChild(sidebar, "navAll").selected)
            mouseClick(findChild(sidebar, "tagRow-hem"))
            compare(AppState.activeTag, "hem")
            mouseClick(findChild(sidebar, "tagRow-hem"))
            compare(AppState.activeTag, "")
            verify(findChild(sidebar, "navAll").selected)
        }

        function test_themeButtonFollowsTheStoredChoice_data() {
            return [
                { tag: "system", choice: "system", tip: "Byt till mörkt läge", next: "dark" },
                { tag: "light", choice: "light", tip: "Byt till mörkt läge", next: "dark" },
                { tag: "dark", choice: "dark", tip: "Byt till ljust läge", next: "light" },
            ]
        }

        function test_themeButtonFollowsTheStoredChoice(data) {
            verify(AppState.chooseTheme(data.choice))
            const button = findChild(sidebar, "themeButton")
            const tip = findChild(button, "hintToolTip")
            compare(tip.text, data.tip)
            mouseMove(button)
            tryCompare(tip, "visible", true)
            mouseClick(button)
            compare(AppState.themeChoice, data.next)
        }

        function test_settingsEntryAsksForTheSettings() {
            const requested = createTemporaryObject(spyComponent, root, { target: sidebar, signalName: "settingsRequested" })
            mouseClick(findChild(sidebar, "settingsEntry"))
            compare(requested.count, 1)
        }

        function test_brandNameSitsOnTheLogosCentre() {
            const name = findChild(sidebar, "brandName")
            const logo = name.parent.children[0]
            const nameCentre = name.mapToItem(sidebar, 0, name.height / 2).y
            const logoCentre = logo.mapToItem(sidebar, 0, logo.height / 2).y
            fuzzyCompare(nameCentre, logoCentre, 1)
        }

        // A press spreads an ink ripple from the press point; the row's own colour stays the hover
        // colour, and the ripple fades once the press ends.
        function test_pressedRowsShowAnInkRipple_data() {
            return [
                { tag: "view", row: "navFavorites" },
                { tag: "tag", row: "tagRow-arbete" },
                { tag: "settings", row: "settingsEntry" },
            ]
        }

        function test_pressedRowsShowAnInkRipple(data) {
            seed()
            tryCompare(findChild(sidebar, "tagCount"), "text", "2")
            waitForRendering(sidebar)
            const row = findChild(sidebar, data.row)
            verify(row)
            mouseMove(row, 30, row.height / 2)
            const hoverColour = row.background.color
            const wave = findChild(row.background, "inkWave")
            compare(wave.opacity, 0)
            mousePress(row, 30, row.height / 2)
            tryVerify(() => wave.width > row.width, 1000, "the ripple spreads over the row")
            compare(wave.opacity, 1)
            fuzzyCompare(wave.x + wave.width / 2, 30, 1)
            compare(row.background.color, hoverColour)
            mouseRelease(row, 30, row.height / 2)
            tryCompare(wave, "opacity", 0, 1000)
        }
    }
}
