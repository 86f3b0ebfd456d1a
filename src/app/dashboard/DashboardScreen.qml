import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Ombrel

// The main screen: the sidebar (beside the grid from 760 wide, in a drawer below), the top bar with
// the view's title, count and search, the grid of note cards or an empty state, and the "Ny
// anteckning" button. It keeps no filter state of its own: everything it shows comes from the
// application state, and the search field only passes its text on.
Item {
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

    function _filterLabel() {
        if (AppState.favoritesOnly)
            return "Favoriter"
        if (AppState.activeTag !== "")
            return "#" + AppState.activeTag
        if (_searching)
            return "Sökresultat"
        return "Alla anteckningar"
    }

    function _subtitle() {
        if (AppState.favoritesOnly)
            return "Snabbåtkomst till dina mest använda anteckningar"
        if (AppState.activeTag !== "")
            return "Filtrerar efter tag — klicka på samma tag i sidopanelen för att rensa"
        if (_searching)
            return "Söker i titel, taggar och brödtext"
        if (AppState.noteCount > 0)
            return AppState.noteCount + " anteckningar lagrade lokalt"
        return "Skapa din första anteckning för att komma igång"
    }

    function _columnsFor(width) {
        return Math.max(1, Math.min(6, Math.floor(width / 320)))
    }

    // The empty state counts as filtered by a search, a tag or the favourites; the trash does not.
    function _isFiltered() {
        return _searching || AppState.activeTag !== "" || AppState.favoritesOnly
    }

    function _onCardTap(noteId) {
        if (AppState.showTrash)
            _showTrashMenu(noteId)
        else
            _openEditor(noteId)
    }

    // Opens the editor with the card transition: it fades in while rising from 2.5 % of its height.
    function _openEditor(noteId) {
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

    function _newNote() {
        const noteId = AppState.noteActions.create()
        if (noteId === "" || !StackView.view || StackView.status !== StackView.Active)
            return null
        return StackView.view.push(editorUrl, { noteId: noteId })
    }

    function _openSettings() {
        if (StackView.view)
            StackView.view.push(settingsUrl)
    }

    function _confirmEmptyTrash() {
        confirmDialog.trashCount = AppState.trashCount
        confirmDialog.open()
    }

    function _emptyTrash() {
        const deleted = AppState.noteActions.emptyTrash()
        if (deleted >= 0 && topBar.visible)
            messageBar.show(deleted + " anteckningar raderade")
    }

    function _showTrashMenu(noteId) {
        trashSheet.noteId = noteId
        trashSheet.answer = ""
        trashSheet.open()
    }

    function _onTrashAnswer(noteId, answer) {
        if (answer === "restore")
            AppState.noteActions.restoreFromTrash(noteId)
        else if (answer === "forever")
            AppState.noteActions.permanentDelete(noteId)
    }

    StackView.onActivated: _restoreTransitions()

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
        onSettingsRequested: dashboard._openSettings()
    }

    Item {
        id: mainArea

        objectName: "mainArea"
        anchors.fill: parent
        anchors.leftMargin: dashboard.sidebarBeside ? besideSidebar.width : 0

        TopBar {
            id: topBar

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            showMenu: !dashboard.sidebarBeside
            onMenu: drawer.open()
        }

        GridView {
            id: grid

            readonly property real gap: 16
            readonly property real available: mainArea.width - 2 * 24
            readonly property int columns: dashboard._columnsFor(available)
            readonly property real cardWidth: (available - gap * (columns - 1)) / columns
            readonly property real cardHeight: cardWidth / 1.05

            objectName: "notesGrid"
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 24
            width: available + gap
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

            delegate: NoteCard {
                width: grid.cardWidth
                height: grid.cardHeight
                inTrash: AppState.showTrash
                onTapped: dashboard._onCardTap(noteId)
                onSwipedToTrash: noteId => messageBar.show("Anteckning flyttad till papperskorg", "ÅNGRA",
                                                           () => AppState.noteActions.restoreFromTrash(noteId))
            }
        }

        EmptyState {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: topBar.height / 2
            visible: !grid.visible
        }
    }

    FabMenu {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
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
                dashboard._openSettings()
            }
        }
    }

    MessageBar {
        id: messageBar
    }

    Dialog {
        id: confirmDialog

        property int trashCount

        objectName: "emptyTrashDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, dashboard.width - 48)
        modal: true
        padding: 24
        topPadding: 22
        onAccepted: dashboard._emptyTrash()
        background: Rectangle {
            radius: 20
            color: Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.outline
        }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }
        header: Text {
            topPadding: 24
            leftPadding: 24
            rightPadding: 24
            text: "Töm papperskorgen?"
            color: Theme.colors.onSurface
            font: Theme.text.titleLarge.font
        }
        contentItem: Text {
            objectName: "emptyTrashText"
            text: confirmDialog.trashCount + " anteckningar raderas permanent. Detta kan inte ångras."
            wrapMode: Text.Wrap
            color: Qt.alpha(Theme.colors.onSurface, 0.75)
            font: Theme.text.bodyMedium.font
            lineHeight: 1.3
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            rightPadding: 20
            bottomPadding: 20
            spacing: 8

            Button {
                id: emptyButton

                hoverEnabled: true

                objectName: "confirmEmpty"
                text: "Töm"
                onClicked: confirmDialog.accept()
                leftPadding: 18
                rightPadding: 18
                topPadding: 10
                bottomPadding: 10
                background: Rectangle {
                    radius: 12
                    color: emptyButton.down ? Qt.darker(Theme.dangerRed, 1.15) : Theme.dangerRed
                }
                contentItem: Text {
                    text: emptyButton.text
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            Button {
                id: cancelButton

                hoverEnabled: true

                objectName: "cancelEmpty"
                text: "Avbryt"
                flat: true
                onClicked: confirmDialog.reject()
                leftPadding: 14
                rightPadding: 14
                topPadding: 10
                bottomPadding: 10
                background: Rectangle {
                    radius: 10
                    color: cancelButton.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
                }
                contentItem: Text {
                    text: cancelButton.text
                    color: Theme.colors.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    // The trash menu: a sheet from the bottom with "Återställ" and "Radera permanent".
    Drawer {
        id: trashSheet

        property string noteId
        property string answer

        objectName: "trashSheet"
        edge: Qt.BottomEdge
        width: dashboard.width
        height: sheetColumn.implicitHeight
        modal: true
        interactive: false
        padding: 0
        onClosed: dashboard._onTrashAnswer(noteId, answer)
        background: Rectangle {
            color: Theme.colors.surface
            radius: 20

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 20
                color: parent.color
            }
        }

        Column {
            id: sheetColumn

            width: Math.min(560, parent.width)
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 12
            bottomPadding: 20

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Qt.alpha(Theme.colors.onSurface, 0.2)
            }

            Item { width: 1; height: 12 }

            SheetRow {
                objectName: "sheetRestore"
                iconName: "restore"
                label: "Återställ"
                onClicked: {
                    trashSheet.answer = "restore"
                    trashSheet.close()
                }
            }

            SheetRow {
                objectName: "sheetForever"
                iconName: "delete_forever"
                label: "Radera permanent"
                danger: true
                onClicked: {
                    trashSheet.answer = "forever"
                    trashSheet.close()
                }
            }
        }
    }

    component SheetRow: ItemDelegate {
        id: sheetRow

        hoverEnabled: true

        property string iconName
        property string label
        property bool danger

        width: parent.width
        height: 52
        leftPadding: 24
        background: Rectangle {
            color: sheetRow.down ? Qt.alpha(Theme.colors.onSurface, 0.1)
                 : sheetRow.hovered ? Qt.alpha(Theme.colors.onSurface, 0.05) : "transparent"
        }
        contentItem: Row {
            spacing: 16

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: sheetRow.iconName
                color: sheetRow.danger ? Theme.dangerRed : Theme.colors.onSurface
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sheetRow.label
                color: sheetRow.danger ? Theme.dangerRed : Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }

    // Title, count and subtitle; the search field; the empty-trash action. Wide: one row; narrow:
    // the search field on a second row across the full width.
    component TopBar: Item {
        id: bar

        property bool showMenu
        signal menu()

        readonly property bool showEmptyTrash: AppState.showTrash && AppState.trashCount > 0

        objectName: "topBar"
        implicitHeight: dashboard.wideTopBar ? 100 : 140

        Row {
            id: leading

            anchors.left: parent.left
            anchors.leftMargin: bar.showMenu ? 16 : 24
            anchors.top: parent.top
            anchors.topMargin: dashboard.wideTopBar ? 28 : 20
            spacing: 8

            RoundButton {
                id: menuButton

                hoverEnabled: true

                objectName: "menuButton"
                visible: bar.showMenu
                width: 40
                height: 40
                flat: true
                onClicked: bar.menu()
                background: Rectangle {
                    radius: 20
                    color: menuButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.06) : "transparent"
                }
                contentItem: Item {
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "menu"
                        size: 22
                    }
                }
            }
        }

        Column {
            id: titleBlock

            anchors.left: leading.right
            anchors.leftMargin: bar.showMenu ? 6 : 0
            anchors.right: dashboard.wideTopBar ? searchField.left : trailing.left
            anchors.rightMargin: 20
            anchors.top: leading.top
            anchors.topMargin: -2
            spacing: 4

            Row {
                spacing: 10
                width: parent.width

                Item {
                    id: titleBox

                    width: Math.min(titleText.implicitWidth, parent.width - badge.width - 10)
                    height: titleText.implicitHeight

                    Text {
                        id: titleText

                        objectName: "dashboardTitle"
                        width: parent.width
                        visible: false
                        text: dashboard._filterLabel()
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: dashboard.wideTopBar ? 28 : 24
                        font.weight: Font.Bold
                        font.letterSpacing: -0.4
                    }

                    Effects.LinearGradient {
                        anchors.fill: titleText
                        source: titleText
                        start: Qt.point(0, 0)
                        end: Qt.point(width, 0)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.dark ? Theme.titleLavender : Theme.titleInk }
                            GradientStop { position: 1; color: Theme.dark ? Theme.titleLilac : Theme.colors.primary }
                        }
                    }
                }

                Rectangle {
                    id: badge

                    anchors.verticalCenter: titleBox.verticalCenter
                    width: badgeText.width + 16
                    height: 22
                    radius: 11
                    color: Qt.alpha(Theme.colors.primary, 0.13)

                    TabularText {
                        id: badgeText

                        objectName: "countBadge"
                        anchors.centerIn: parent
                        text: String(AppState.notes.count)
                        color: Theme.colors.primary
                        font: Theme.text.labelMedium.font
                    }
                }
            }

            Text {
                objectName: "dashboardSubtitle"
                width: parent.width
                text: dashboard._subtitle()
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Qt.alpha(Theme.colors.onSurface, 0.55)
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }

        SearchField {
            id: searchField

            anchors.top: dashboard.wideTopBar ? leading.top : titleBlock.bottom
            anchors.topMargin: dashboard.wideTopBar ? 0 : 14
            anchors.right: dashboard.wideTopBar ? trailing.left : parent.right
            anchors.rightMargin: dashboard.wideTopBar ? 12 : 24
            anchors.left: dashboard.wideTopBar ? undefined : parent.left
            anchors.leftMargin: 24
            width: dashboard.wideTopBar ? 360 : undefined
        }

        Row {
            id: trailing

            anchors.right: parent.right
            anchors.rightMargin: bar.showEmptyTrash ? 20 : 16
            anchors.top: leading.top
            spacing: 4

            SyncIndicator {
                navigation: dashboard.StackView.view
            }

            RoundButton {
                id: emptyTrashButton

                hoverEnabled: true

                objectName: "emptyTrashButton"
                visible: bar.showEmptyTrash
                width: 44
                height: 44
                flat: true
                onClicked: dashboard._confirmEmptyTrash()
                background: Rectangle {
                    radius: 22
                    color: emptyTrashButton.hovered ? Qt.alpha(Theme.dangerRed, 0.12) : "transparent"
                }
                contentItem: Item {
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "delete_forever"
                        size: 22
                        color: Theme.dangerRed
                    }
                }

                HintToolTip {
                    visible: emptyTrashButton.hovered
                    text: "Töm papperskorg"
                }
            }
        }
    }

    component SearchField: TextField {
        id: field

        objectName: "searchField"
        height: 44
        placeholderText: "Sök i alla anteckningar…"
        placeholderTextColor: Theme.input.hintColor
        color: Theme.colors.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 14
        leftPadding: 42
        rightPadding: clearButton.visible ? 40 : 14
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        selectionColor: Qt.alpha(Theme.colors.primary, 0.3)
        selectedTextColor: Theme.colors.onSurface
        onTextEdited: AppState.setQuery(text)
        background: Rectangle {
            radius: Theme.input.radius
            color: Theme.input.fill
            border.width: field.activeFocus ? Theme.input.focusBorderWidth : Theme.input.borderWidth
            border.color: field.activeFocus ? Theme.input.focusBorderColor : Theme.input.borderColor
        }

        MaterialIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            color: Qt.alpha(Theme.colors.onSurface, 0.5)
        }

        RoundButton {
            id: clearButton

            hoverEnabled: true

            objectName: "clearSearch"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text.length > 0
            width: 30
            height: 30
            flat: true
            onClicked: {
                field.clear()
                AppState.setQuery("")
            }
            background: Rectangle {
                radius: 15
                color: clearButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.08) : "transparent"
            }
            contentItem: Item {
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 16
                    color: Qt.alpha(Theme.colors.onSurface, 0.6)
                }
            }
        }
    }

    // Centred badge, heading and line: "no hits" while filtered, "no notes yet" otherwise.
    component EmptyState: Column {
        id: emptyState

        readonly property bool filtered: dashboard._isFiltered()

        objectName: "emptyState"
        width: Math.min(460, mainArea.width - 48)
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Qt.alpha(Theme.colors.primary, 0.12)
            border.width: 1
            border.color: Qt.alpha(Theme.colors.primary, 0.25)

            MaterialIcon {
                anchors.centerIn: parent
                name: emptyState.filtered ? "search_off" : "bolt"
                size: 32
                color: Theme.colors.primary
            }
        }

        Item { width: 1; height: 6 }

        Text {
            objectName: "emptyHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: emptyState.filtered ? "Inga träffar matchar dina filter" : "Inga anteckningar än"
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            font: Theme.text.titleLarge.font
        }

        Text {
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: emptyState.filtered ? "Pröva att rensa filter eller söka på annat sätt."
                                  : "Skapa din första anteckning för att komma igång. Du kan skriva markdown, släppa in bilder eller importera en YouTube-video / webbsida."
            wrapMode: Text.Wrap
            lineHeight: 1.35
            color: Qt.alpha(Theme.colors.onSurface, 0.6)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    // "Ny anteckning": a violet gradient button with a soft glow.
    component FabMenu: Item {
        objectName: "newNoteButton"
        width: fabRow.implicitWidth + 40
        height: 52

        Effects.RectangularGlow {
            anchors.fill: fab
            anchors.topMargin: 6
            glowRadius: 16
            spread: 0.1
            cornerRadius: 16 + glowRadius
            color: Qt.alpha(Theme.colors.primary, 0.45)
        }

        Rectangle {
            id: fab

            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: fabArea.pressed ? Qt.darker(Theme.brandVioletLight, 1.1) : Theme.brandVioletLight }
                GradientStop { position: 1; color: fabArea.pressed ? Qt.darker(Theme.brandVioletDeep, 1.1) : Theme.brandVioletDeep }
            }

            Row {
                id: fabRow

                anchors.centerIn: parent
                spacing: 8

                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "add"
                    size: 22
                    color: "white"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Ny anteckning"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }

            MouseArea {
                id: fabArea

                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: dashboard._newNote()
            }
        }
    }

    // Two soft glows over the page: primary from the top left, pink from beyond the right edge.
    component DashboardBackground: Item {
        id: background

        readonly property real shortSide: Math.min(width, height)

        enabled: false

        SoftGlow {
            centerX: background.width * 0.15
            centerY: 0
            radius: background.shortSide * 1.3
            color: Qt.alpha(Theme.colors.primary, Theme.dark ? 0.16 : 0.08)
        }

        SoftGlow {
            centerX: background.width * 1.05
            centerY: background.height * 0.7
            radius: background.shortSide * 1.1
            color: Qt.alpha(Theme.glowPink, Theme.dark ? 0.10 : 0.05)
        }
    }

    component SoftGlow: Shape {
        id: glow

        property real centerX
        property real centerY
        property real radius
        property color color

        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            startX: 0
            startY: 0
            fillGradient: RadialGradient {
                centerX: glow.centerX
                centerY: glow.centerY
                centerRadius: glow.radius
                focalX: glow.centerX
                focalY: glow.centerY
                GradientStop { position: 0; color: glow.color }
                GradientStop { position: 1; color: Qt.alpha(glow.color, 0) }
            }

            PathLine { x: glow.width; y: 0 }
            PathLine { x: glow.width; y: glow.height }
            PathLine { x: 0; y: glow.height }
            PathLine { x: 0; y: 0 }
        }
    }
}
