// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ombrel

// The main screen: the sidebar (beside the grid from 760 wide, in a drawer below), the top bar with
// the view's title, count and search, the grid of note cards or an empty state, and the "Ny
// anteckning" button. It keeps no filter state of its own: everything it shows comes from the
// application state, and the search field only passes its text on. A focus scope, so the card the
// keyboard walked to keeps the focus while the editor is on top.
FocusScope {
    id: dashboard

    objectName: "dashboardScreen"

    // The screen a note opens in; it is given the note's id as `noteId`.
    property url editorUrl: Qt.resolvedUrl("../editor/EditorScreen.qml")
    property url settingsUrl: Qt.resolvedUrl("../settings/SettingsScreen.qml")

    readonly property bool sidebarBeside: width >= 760
    readonly property bool wideTopBar: width >= 640
    readonly property bool _searching: AppState.query.trim() !== ""
    // The StackView's own transitions while the editor is open with the card transition.
    property var _standardTransitions: null
    // Messages float above "Ny anteckning", never over it.
    readonly property real messageClearance: newNoteButton.height + 16

    function _filterLabel(): string {
        if (AppState.favoritesOnly)
            return "Favoriter"
        if (AppState.activeTag !== "")
            return "#" + AppState.activeTag
        if (_searching)
            return "Sökresultat"
        return "Alla anteckningar"
    }

    // "1 anteckning lagrad", "3 anteckningar lagrade": the count with the noun and what follows it
    // in the same number.
    function _counted(count: int, one: string, many: string): string {
        return count === 1 ? "1 anteckning " + one : count + " anteckningar " + many
    }

    function _subtitle(): string {
        if (AppState.favoritesOnly)
            return "Snabbåtkomst till dina mest använda anteckningar"
        if (AppState.activeTag !== "")
            return "Filtrerar efter tag — klicka på samma tag i sidopanelen för att rensa"
        if (_searching)
            return "Söker i titel, taggar och brödtext"
        if (AppState.noteCount > 0)
            return _counted(AppState.noteCount, "lagrad lokalt", "lagrade lokalt")
        return "Skapa din första anteckning för att komma igång"
    }

    function columnsFor(width: real): int {
        return Math.max(1, Math.min(6, Math.floor(width / 320)))
    }

    // The empty state counts as filtered by a search, a tag or the favourites; the trash does not.
    function _isFiltered(): bool {
        return _searching || AppState.activeTag !== "" || AppState.favoritesOnly
    }

    function _onCardTap(noteId: string) {
        if (AppState.showTrash)
            _showTrashMenu(noteId)
        else
            openEditor(noteId)
    }

    // Opens the editor with the card transition: it fades in while rising from 2.5 % of its height.
    function openEditor(noteId: string): Item {
        const view = StackView.view
        if (!view)
            return null
        _standardTransitions = { pushEnter: view.pushEnter, pushExit: view.pushExit,
                                 popEnter: view.popEnter, popExit: view.popExit }
        view.pushEnter = openEnter
        view.pushExit = holdTransition
        view.popEnter = holdTransition
        view.popExit = closeExit
        const editor = view.push(editorUrl, { noteId: noteId })
        if (!editor)
            _restoreTransitions()
        return editor
    }

    function _restoreTransitions() {
        const view = StackView.view
        if (!view || !_standardTransitions)
            return
        view.pushEnter = _standardTransitions.pushEnter
        view.pushExit = _standardTransitions.pushExit
        view.popEnter = _standardTransitions.popEnter
        view.popExit = _standardTransitions.popExit
        _standardTransitions = null
    }

    function _newNote(): Item {
        const noteId = AppState.noteActions.create()
        if (noteId === "" || !StackView.view || StackView.status !== StackView.Active)
            return null
        return StackView.view.push(editorUrl, { noteId: noteId, newNote: true })
    }

    function _findNotes() {
        topBar.searchField.forceActiveFocus()
        topBar.searchField.selectAll()
    }

    // Delete on a card: to the trash with the undo message, or in the trash view the trash menu.
    function _deleteKey(noteId: string) {
        if (AppState.showTrash)
            _showTrashMenu(noteId)
        else
            TrashWithUndo.moveToTrash(noteId)
    }

    function openSettings() {
        if (StackView.view)
            StackView.view.push(settingsUrl)
    }

    function _confirmEmptyTrash() {
        confirmDialog.text = _counted(AppState.trashCount, "raderas", "raderas") + " permanent. Detta kan inte ångras."
        confirmDialog.open()
    }

    function _emptyTrash() {
        const deleted = AppState.noteActions.emptyTrash()
        if (deleted >= 0 && topBar.visible)
            Messages.show(_counted(deleted, "raderad", "raderade"), "", null)
    }

    function _showTrashMenu(noteId: string) {
        trashSheet.ask(noteId)
    }

    function _onTrashAnswer(noteId: string, answer: string) {
        if (answer === "restore")
            AppState.noteActions.restoreFromTrash(noteId)
        else if (answer === "forever")
            AppState.noteActions.permanentDelete(noteId)
    }

    StackView.onActivated: _restoreTransitions()

    // An arrow key while nothing inside has the focus starts the walk through the grid.
    Keys.onPressed: event => {
        if (grid.visible && [Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right].includes(event.key)) {
            grid.forceActiveFocus()
            event.accepted = true
        }
    }

    // The undo message belongs to the dashboard: it goes when another screen opens on top.
    StackView.onDeactivating: Messages.dismiss()

    DashboardKeys {
        active: dashboard.StackView.status === StackView.Active
        onNewNoteRequested: dashboard._newNote()
        onFindRequested: dashboard._findNotes()
        onSettingsRequested: dashboard.openSettings()
    }

    Transition {
        id: openEnter

        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: dashboard.height * 0.025; to: 0; duration: 260; easing.type: Easing.OutCubic }
        }
    }

    Transition {
        id: closeExit

        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
            NumberAnimation { property: "y"; from: 0; to: dashboard.height * 0.025; duration: 200; easing.type: Easing.InCubic }
        }
    }

    // The dashboard stays in place under the editor while it comes and goes.
    Transition {
        id: holdTransition

        PauseAnimation { duration: 260 }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    DashboardBackground {
        anchors.fill: parent
    }

    Sidebar {
        id: besideSidebar

        objectName: "besideSidebar"
        visible: dashboard.sidebarBeside
        height: parent.height
        onSettingsRequested: dashboard.openSettings()
    }

    Item {
        id: mainArea

        objectName: "mainArea"
        anchors.fill: parent
        anchors.leftMargin: dashboard.sidebarBeside ? besideSidebar.width : 0

        DashboardTopBar {
            id: topBar

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            title: dashboard._filterLabel()
            subtitle: dashboard._subtitle()
            wide: dashboard.wideTopBar
            showMenu: !dashboard.sidebarBeside
            navigation: dashboard.StackView.view // qmllint disable type
            onMenu: drawer.open()
            onEmptyTrashRequested: dashboard._confirmEmptyTrash()
        }

        UnreadableFilesBar {
            id: unreadableBar

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: topBar.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            onShowRequested: unreadableSheet.open()
        }

        GridView {
            id: grid

            readonly property real gap: 16
            readonly property real available: mainArea.width - 2 * 24
            readonly property int columns: dashboard.columnsFor(available)
            readonly property real cardWidth: (available - gap * (columns - 1)) / columns
            readonly property real cardHeight: cardWidth / 1.05

            objectName: "notesGrid"
            anchors.top: unreadableBar.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            // 4 of the margin lie inside the grid, so a card's focus ring is not cut off.
            anchors.leftMargin: 20
            leftMargin: 4
            width: available + gap + 4
            visible: AppState.notes.count > 0
            clip: true
            topMargin: 8
            bottomMargin: 104
            cellWidth: cardWidth + gap
            cellHeight: cardHeight + gap
            boundsBehavior: Flickable.StopAtBounds
            model: AppState.notes
            reuseItems: false
            ScrollBar.vertical: ScrollBar {}
            // The arrow keys walk the cards (the grid's own key navigation); Enter opens the card
            // the walk stands on and Delete moves it to the trash.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            // Delete on the last card hides the grid and its focus goes; when cards come back (an
            // undo) and nothing else took the keyboard meanwhile, the walk goes on.
            property bool _hidWithFocus: false
            onActiveFocusChanged: {
                if (!activeFocus && !visible)
                    _hidWithFocus = true
            }
            onVisibleChanged: {
                if (visible && _hidWithFocus && Window.activeFocusItem === dashboard)
                    forceActiveFocus()
                if (visible)
                    _hidWithFocus = false
            }

            // The card the walk stands on, laid out even when the cards have only just arrived.
            function _onCurrent(act: var) {
                forceLayout()
                if (currentIndex < 0 && count > 0)
                    currentIndex = 0
                if (currentItem)
                    act(currentItem.noteId) // qmllint disable type
            }
            Keys.onReturnPressed: _onCurrent(noteId => dashboard._onCardTap(noteId))
            Keys.onEnterPressed: _onCurrent(noteId => dashboard._onCardTap(noteId))
            Keys.onPressed: event => {
                if (event.matches(StandardKey.Delete)) {
                    _onCurrent(noteId => dashboard._deleteKey(noteId))
                    event.accepted = true
                }
            }

            delegate: NoteCard {
                width: grid.cardWidth
                height: grid.cardHeight
                inTrash: AppState.showTrash
                keyboardFocus: GridView.isCurrentItem && grid.activeFocus
                onTapped: dashboard._onCardTap(noteId)
            }
        }

        EmptyState {
            anchors.centerIn: parent
            width: Math.min(460, mainArea.width - 48)
            filtered: dashboard._isFiltered()
            anchors.verticalCenterOffset: topBar.height / 2
            visible: !grid.visible
        }
    }

    NewNoteButton {
        id: newNoteButton

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        onClicked: dashboard._newNote()
    }

    Drawer {
        id: drawer

        objectName: "sidebarDrawer"
        edge: Qt.LeftEdge
        width: 268
        height: dashboard.height
        interactive: !dashboard.sidebarBeside
        padding: 0
        background: Item {}

        Sidebar {
            objectName: "drawerSidebar"
            height: parent.height
            onSettingsRequested: {
                drawer.close()
                dashboard.openSettings()
            }
        }
    }

    ConfirmDialog {
        id: confirmDialog

        objectName: "emptyTrashDialog"
        title: "Töm papperskorgen?"
        confirmText: "Töm"
        danger: true
        onAccepted: dashboard._emptyTrash()
    }

    UnreadableFilesSheet {
        id: unreadableSheet

        width: dashboard.width
    }

    TrashSheet {
        id: trashSheet

        width: dashboard.width
        onAnswered: (noteId, answer) => dashboard._onTrashAnswer(noteId, answer)
    }
}
