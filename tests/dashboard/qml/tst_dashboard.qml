// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

Item {
    id: root

    width: 1280
    height: 800

    // The messages the screens hand to the main window.
    SignalSpy {
        id: messages

        target: Messages
        signalName: "requested"
    }

    Component {
        id: resetSpy

        SignalSpy {
            target: AppState.notes
            signalName: "modelReset"
        }
    }

    StackView {
        id: stack

        anchors.fill: parent
    }

    Component {
        id: dashboardComponent

        DashboardScreen {
            editorUrl: Qt.resolvedUrl("StubScreen.qml")
            settingsUrl: Qt.resolvedUrl("StubScreen.qml")
        }
    }

    TestCase {
        name: "DashboardScreen"
        when: windowShown

        property var dashboard

        function init() {
            root.width = 1280
            Fixture.clear()
            AppState.chooseTheme("light")
            dashboard = stack.push(dashboardComponent, {}, StackView.Immediate)
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
            AppState.clock.release()
        }

        function seed() {
            const ids = {
                recipe: Fixture.addNote({ title: "Recept", body: "Kanelbullar med kardemumma", tags: ["mat"] }),
                plan: Fixture.addNote({ title: "Veckoplan", body: "Möten och kod", tags: ["arbete"], favorite: true }),
                old: Fixture.addNote({ title: "Gammal", body: "Utkast om kod", tags: ["arbete"], trashed: true }),
            }
            // The repository announces its changes after the operations; the screen follows then.
            tryCompare(findChild(dashboard, "dashboardSubtitle"), "text", "3 anteckningar lagrade lokalt")
            return ids
        }

        function card(index) {
            const grid = findChild(dashboard, "notesGrid")
            grid.forceLayout()
            return grid.itemAtIndex(index)
        }

        function gridTitles() {
            const grid = findChild(dashboard, "notesGrid")
            if (!grid.visible)
                return []
            const titles = []
            for (let i = 0; i < grid.count; ++i)
                titles.push(card(i).title)
            return titles
        }

        function title() { return findChild(dashboard, "dashboardTitle").text }
        function subtitle() { return findChild(dashboard, "dashboardSubtitle").text }

        function typeSearch(text) {
            const field = findChild(dashboard, "searchField")
            mouseClick(field)
            for (const character of text)
                keyClick(character === " " ? Qt.Key_Space : character)
        }

        function test_titleAndSubtitle_data() {
            return [
                { tag: "all notes", act: () => {}, title: "Alla anteckningar", subtitle: "3 anteckningar lagrade lokalt" },
                { tag: "trash counts all", act: () => AppState.openTrash(),
                  title: "Alla anteckningar", subtitle: "3 anteckningar lagrade lokalt" },
                { tag: "favourites", act: () => AppState.toggleFavoritesFilter(),
                  title: "Favoriter", subtitle: "Snabbåtkomst till dina mest använda anteckningar" },
                { tag: "tag", act: () => AppState.setActiveTag("arbete"), title: "#arbete",
                  subtitle: "Filtrerar efter tag — klicka på samma tag i sidopanelen för att rensa" },
                { tag: "search", act: () => AppState.setQuery(" kod "), title: "Sökresultat",
                  subtitle: "Söker i titel, taggar och brödtext" },
                { tag: "blank search", act: () => AppState.setQuery("   "), title: "Alla anteckningar",
                  subtitle: "3 anteckningar lagrade lokalt" },
                { tag: "favourites before search", act: () => { AppState.setQuery("kod"); AppState.toggleFavoritesFilter() },
                  title: "Favoriter", subtitle: "Snabbåtkomst till dina mest använda anteckningar" },
            ]
        }

        function test_titleAndSubtitle(data) {
            seed()
            data.act()
            compare(title(), data.title)
            compare(subtitle(), data.subtitle)
            compare(findChild(dashboard, "countBadge").text, String(AppState.notes.count))
        }

        function test_subtitleWithoutNotes() {
            compare(subtitle(), "Skapa din första anteckning för att komma igång")
        }

        function test_gridColumns_data() {
            return [
                { tag: "300", width: 300, columns: 1 },
                { tag: "640", width: 640, columns: 2 },
                { tag: "1919", width: 1919, columns: 5 },
                { tag: "1920", width: 1920, columns: 6 },
                { tag: "2400", width: 2400, columns: 6 },
            ]
        }

        function test_gridColumns(data) {
            compare(dashboard.columnsFor(data.width), data.columns)
        }

        function test_gridCellsKeepTheirShape() {
            seed()
            compare(findChild(dashboard, "notesGrid").columns, 3)
            const first = card(0)
            fuzzyCompare(first.width / first.height, 1.05, 0.001)
            fuzzyCompare(card(1).x - first.x - first.width, 16, 0.5)
        }

        function test_layoutBreakpoints_data() {
            return [
                { tag: "760", width: 760, beside: true, wideBar: true },
                { tag: "759", width: 759, beside: false, wideBar: true },
                { tag: "640", width: 640, beside: false, wideBar: true },
                { tag: "639", width: 639, beside: false, wideBar: false },
            ]
        }

        function test_layoutBreakpoints(data) {
            root.width = data.width
            compare(findChild(dashboard, "besideSidebar").visible, data.beside)
            compare(findChild(dashboard, "menuButton").visible, !data.beside)
            compare(dashboard.wideTopBar, data.wideBar)
        }

        // Where a wide top bar is short of room, the search field narrows and then moves below
        // the title; the title and its subtitle are never cut.
        function test_titleStaysReadable_data() {
            return [640, 700, 759, 760, 800, 860, 1000, 1280].map(width => ({ tag: String(width), width: width }))
        }

        function test_titleStaysReadable(data) {
            seed()
            root.width = data.width
            const bar = findChild(dashboard, "topBar")
            const title = findChild(bar, "dashboardTitle")
            const subtitle = findChild(bar, "dashboardSubtitle")
            const field = findChild(bar, "searchField")
            verify(!title.truncated, "title cut at " + data.width)
            verify(!subtitle.truncated, "subtitle cut at " + data.width)
            verify(field.width >= bar.minimumSearchWidth)
            const fieldBox = field.mapToItem(bar, 0, 0, field.width, field.height)
            const titleBox = title.mapToItem(bar, 0, 0, title.width, title.height)
            verify(fieldBox.x >= titleBox.x + titleBox.width || fieldBox.y >= titleBox.y + titleBox.height,
                   "search field over the title at " + data.width)
            if (data.width >= 1280)
                compare(field.width, 360)
        }

        function test_menuButtonOpensTheDrawerThatStaysOpen() {
            seed()
            root.width = 600
            const drawer = findChild(dashboard, "sidebarDrawer")
            mouseClick(findChild(dashboard, "menuButton"))
            tryCompare(drawer, "opened", true)
            mouseClick(findChild(drawer.contentItem, "navTrash"))
            verify(AppState.showTrash)
            wait(300)
            verify(drawer.opened)
            drawer.close()
            tryCompare(drawer, "position", 0)
        }

        function test_emptyStates_data() {
            return [
                { tag: "no notes", notes: false, act: () => {}, heading: "Inga anteckningar än" },
                { tag: "no hits", notes: true, act: () => AppState.setQuery("zzz"), heading: "Inga träffar matchar dina filter" },
                { tag: "empty trash", notes: false, act: () => AppState.openTrash(), heading: "Inga anteckningar än" },
                { tag: "no favourites", notes: false, act: () => AppState.toggleFavoritesFilter(), heading: "Inga träffar matchar dina filter" },
            ]
        }

        function test_emptyStates(data) {
            if (data.notes)
                seed()
            data.act()
            const empty = findChild(dashboard, "emptyState")
            tryCompare(empty, "visible", true)
            compare(findChild(empty, "emptyHeading").text, data.heading)
            verify(!findChild(dashboard, "notesGrid").visible)
            verify(!findChild(dashboard, "emptyTrashButton").visible)
        }

        function test_blankSearchShowsTheClearButtonAndFiltersNothing() {
            seed()
            typeSearch("   ")
            compare(AppState.query, "   ")
            compare(title(), "Alla anteckningar")
            compare(gridTitles().length, 2)
            const clear = findChild(dashboard, "clearSearch")
            verify(clear.visible)
            mouseClick(clear)
            compare(findChild(dashboard, "searchField").text, "")
            compare(AppState.query, "")
            verify(!clear.visible)
        }

        function test_cardTapOpensTheEditorForItsNote() {
            const ids = seed()
            mouseClick(card(0))
            compare(stack.depth, 2)
            compare(stack.currentItem.noteId, ids.plan)
            stack.pop()
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, dashboard)
        }

        function test_newNoteOpensTheEditorForTheNewNote() {
            seed()
            mouseClick(findChild(dashboard, "newNoteButton"))
            compare(AppState.noteCount, 4)
            compare(stack.depth, 2)
            const opened = stack.currentItem.noteId
            verify(opened !== "")
            verify(stack.currentItem.newNote)
            tryCompare(AppState.notes, "count", 3)
            compare(gridTitles()[0], "Untitled")
        }

        function test_trashCardTapOpensTheSheetNeverTheEditor() {
            const ids = seed()
            AppState.openTrash()
            mouseClick(card(0))
            const sheet = findChild(dashboard, "trashSheet")
            tryCompare(sheet, "opened", true)
            compare(stack.depth, 1)
            mouseClick(findChild(sheet.contentItem, "sheetForever"))
            tryVerify(() => !Fixture.exists(ids.old))
            compare(stack.depth, 1)
        }

        // Each way of leaving a sheet, dialog or menu without choosing counts as no answer: the
        // trashed note stays where it is.
        function test_dismissingAsksNothing_data() {
            const escape = () => keyClick(Qt.Key_Escape)
            const outside = () => mouseClick(root, root.width / 2, 10)
            const trashSheet = () => { AppState.openTrash(); mouseClick(card(0)); return findChild(dashboard, "trashSheet") }
            const emptyDialog = () => { AppState.openTrash(); mouseClick(findChild(dashboard, "emptyTrashButton"))
                                        return findChild(dashboard, "emptyTrashDialog") }
            const cardMenu = () => { AppState.openTrash(); mouseClick(card(0), 20, 20, Qt.RightButton)
                                     return card(0).contextMenu }
            return [
                { tag: "trash sheet, Escape", open: trashSheet, dismiss: escape },
                { tag: "trash sheet, outside", open: trashSheet, dismiss: outside },
                { tag: "empty-trash dialog, Escape", open: emptyDialog, dismiss: escape },
                { tag: "empty-trash dialog, outside", open: emptyDialog, dismiss: outside },
                { tag: "card menu, Escape", open: cardMenu, dismiss: escape },
                { tag: "card menu, outside", open: cardMenu, dismiss: outside },
            ]
        }

        function test_dismissingAsksNothing(data) {
            const ids = seed()
            const popup = data.open()
            tryCompare(popup, "opened", true)
            data.dismiss()
            tryCompare(popup, "visible", false)
            wait(50)
            verify(Fixture.isTrashed(ids.old))
            compare(AppState.trashCount, 1)
            compare(stack.depth, 1)
        }

        // The top bar follows the width both ways, as often as the window changes.
        function test_topBarFollowsTheWidthBothWays() {
            seed()
            const bar = findChild(dashboard, "topBar")
            const field = findChild(dashboard, "searchField")
            const titleBlock = findChild(dashboard, "dashboardSubtitle").parent
            for (const width of [600, 1280, 600, 1280, 620, 900]) {
                root.width = width
                waitForRendering(dashboard)
                const fieldBox = field.mapToItem(bar, 0, 0, field.width, field.height)
                const titleBox = titleBlock.mapToItem(bar, 0, 0, titleBlock.width, titleBlock.height)
                if (width >= 1280)
                    compare(field.width, 360, "wide at " + width)
                if (bar.oneRow) {
                    compare(fieldBox.y, findChild(dashboard, "menuButton").parent.y, "one row at " + width)
                    verify(fieldBox.x >= titleBox.x + titleBox.width, "the field right of the title at " + width)
                } else {
                    compare(fieldBox.x, 24, "narrow at " + width)
                    compare(field.width, bar.width - 48, "full width at " + width)
                    verify(fieldBox.y >= titleBox.y + titleBox.height, "below the title at " + width)
                }
            }
        }

        // Ages follow the shared clock: the same cards show the new ages, and the list is not rebuilt.
        function test_cardAgesFollowTheClock() {
            seed()
            const first = card(0)
            const second = card(1)
            compare(first.age, "just nu")
            const resets = createTemporaryObject(resetSpy, root)
            const start = Date.now()
            for (const step of [{ seconds: 125, age: "2m" }, { seconds: 3 * 3600 + 5, age: "3h" },
                                { seconds: 40 * 86400, age: "1mån" }]) {
                AppState.clock.holdAt(new Date(start + step.seconds * 1000))
                compare(card(0), first)
                compare(first.age, step.age)
                compare(second.age, step.age)
                compare(findChild(first, "cardAge").text, step.age)
            }
            compare(resets.count, 0)
        }

        function test_newNoteGradientRunsCornerToCorner() {
            const gradient = findChild(findChild(dashboard, "newNoteButton"), "fabGradient")
            compare(gradient.start, Qt.point(0, 0))
            compare(gradient.end, Qt.point(gradient.width, gradient.height))
            compare(gradient.gradient.stops[0].color, Theme.brandVioletLight)
            compare(gradient.gradient.stops[1].color, Theme.brandVioletDeep)
        }

        function test_restingCardShadowIsFaintInBothThemes_data() {
            return [{ tag: "light", theme: "light" }, { tag: "dark", theme: "dark" }]
        }

        function test_restingCardShadowIsFaintInBothThemes(data) {
            seed()
            AppState.chooseTheme(data.theme)
            const shadow = findChild(card(0), "cardShadow")
            tryVerify(() => Math.abs(shadow.color.a - 0.05) < 0.01, 1000, "shadow alpha " + shadow.color.a)
            compare(Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, 1), Qt.rgba(0, 0, 0, 1))
        }

        // A user's way through the screen: search, a tag, the trash, a restore, emptying the trash.
        function test_searchTagTrashRestoreEmpty() {
            const ids = seed()
            Fixture.addNote({ title: "Skräp", body: "Ska bort", trashed: true })
            tryCompare(AppState, "trashCount", 2)
            compare(gridTitles(), ["Veckoplan", "Recept"])

            typeSearch("kod")
            compare(title(), "Sökresultat")
            compare(gridTitles(), ["Veckoplan"])

            const sidebar = findChild(dashboard, "besideSidebar")
            mouseClick(findChild(sidebar, "tagRow-mat"))
            compare(title(), "#mat")
            compare(gridTitles(), [])
            compare(findChild(findChild(dashboard, "emptyState"), "emptyHeading").text, "Inga träffar matchar dina filter")

            mouseClick(findChild(dashboard, "clearSearch"))
            compare(gridTitles(), ["Recept"])

            mouseClick(findChild(sidebar, "navTrash"))
            compare(title(), "Alla anteckningar")
            compare(gridTitles(), ["Skräp", "Gammal"])

            mouseClick(card(1))
            const sheet = findChild(dashboard, "trashSheet")
            tryCompare(sheet, "opened", true)
            mouseClick(findChild(sheet.contentItem, "sheetRestore"))
            tryCompare(sheet, "opened", false)
            tryCompare(AppState, "trashCount", 1)
            // The count reads the repository at once; the grid follows its announcement later.
            tryCompare(AppState.notes, "count", 1)
            compare(gridTitles(), ["Skräp"])

            const dialog = findChild(dashboard, "emptyTrashDialog")
            mouseClick(findChild(dashboard, "emptyTrashButton"))
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog, "dialogText").text, "1 anteckningar raderas permanent. Detta kan inte ångras.")
            mouseClick(findChild(dialog, "cancelButton"))
            tryCompare(dialog, "visible", false)
            compare(AppState.trashCount, 1)

            mouseClick(findChild(dashboard, "emptyTrashButton"))
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(AppState.trashCount, 1)

            mouseClick(findChild(dashboard, "emptyTrashButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog, "confirmButton"))
            tryCompare(dialog, "visible", false)
            tryCompare(AppState, "trashCount", 0)
            compare(messages.signalArguments[messages.count - 1][0], "1 anteckningar raderade")
            tryVerify(() => !findChild(dashboard, "emptyTrashButton").visible)
            compare(findChild(findChild(dashboard, "emptyState"), "emptyHeading").text, "Inga anteckningar än")

            mouseClick(findChild(sidebar, "navAll"))
            compare(gridTitles(), ["Gammal", "Veckoplan", "Recept"])
            verify(Fixture.exists(ids.old))
        }

        // Another device's changes arriving by a git pull while the application runs: the edited
        // note (its file renamed), the removed one and the new one all show within about a second.
        function test_aGitPullIsFollowed() {
            const ids = seed()
            compare(Fixture.pullFromAnotherClone(ids.recipe, "Recept från pull", "Nu med saffran", ids.plan,
                                                 "Ny från pull"), 0)
            tryCompare(findChild(dashboard, "dashboardSubtitle"), "text", "3 anteckningar lagrade lokalt", 2000)
            tryVerify(() => gridTitles().length === 2 && gridTitles().indexOf("Recept från pull") >= 0
                      && gridTitles().indexOf("Ny från pull") >= 0, 2000, gridTitles().join(", "))
            compare(Fixture.stored(ids.recipe).body, "Nu med saffran")
            verify(!Fixture.exists(ids.plan))
            typeSearch("saffran")
            compare(gridTitles(), ["Recept från pull"])
        }

        // Files that cannot be read are counted in a bar whose sheet names each file and its reason.
        function test_unreadableFilesAreNamedWithTheirReasons() {
            seed()
            const bar = findChild(dashboard, "unreadableFilesBar")
            verify(!bar.visible)
            Fixture.writeNoteFile("Resa.md", "---\ntags: resa\n---\nText")
            tryCompare(findChild(bar, "unreadableFilesText"), "text", "1 anteckningsfil kunde inte läsas", 2000)
            verify(bar.visible)
            Fixture.writeNoteFile("Trasig.md", "---\ntitle: [oavslutad\n---\nText")
            tryCompare(findChild(bar, "unreadableFilesText"), "text", "2 anteckningsfiler kunde inte läsas", 2000)
            compare(subtitle(), "3 anteckningar lagrade lokalt")

            mouseClick(findChild(bar, "unreadableFilesShow"))
            const sheet = findChild(dashboard, "unreadableFilesSheet")
            tryCompare(sheet, "opened", true)
            const list = findChild(sheet.contentItem, "unreadableFilesList")
            compare(list.count, 2)
            const shown = {}
            for (let i = 0; i < list.count; ++i) {
                const entry = list.itemAt(i)
                shown[findChild(entry, "unreadableFileName").text] = findChild(entry, "unreadableFileReason").text
            }
            compare(Object.keys(shown).sort(), ["Resa.md", "Trasig.md"])
            compare(shown["Resa.md"], "\"tags\" i front matter är ingen lista")
            verify(shown["Trasig.md"].startsWith("Front matter är inte giltig YAML"), shown["Trasig.md"])
            keyClick(Qt.Key_Escape)
            tryCompare(sheet, "visible", false)
        }

        function test_settingsEntryOpensTheSettings() {
            mouseClick(findChild(findChild(dashboard, "besideSidebar"), "settingsEntry"))
            compare(stack.depth, 2)
        }
    }
}
