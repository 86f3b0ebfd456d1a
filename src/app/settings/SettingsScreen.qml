import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Ombrel

// Where the user edits the profile, picks the theme, drives git sync and sees where the data lives.
// The text fields are filled once when the screen opens and stored only by "Spara" (or first thing
// by "Init / konfigurera repo"); the theme choice is stored at once.
Item {
    id: screen

    objectName: "settingsScreen"

    // The text fields hold the edited texts; they are filled from the profile once, when the screen opens.
    property alias _nameCtl: nameField.text
    property alias _remoteCtl: remoteField.text
    property alias _branchCtl: branchField.text
    property alias _gitAuthorCtl: authorField.text
    property alias _gitEmailCtl: emailField.text
    // Null until the first git operation has finished, then the message of the last one.
    property var _gitOutput: null

    readonly property string _monoFamily: Theme.monoFontFamily

    function _saveAll() {
        const saved = actions.saveAll(_nameCtl, _remoteCtl, _branchCtl, _gitAuthorCtl, _gitEmailCtl)
        if (saved)
            snackBar.show("Inställningar sparade.")
        return saved
    }

    function _gitInit() {
        if (_saveAll())
            actions.gitInit()
    }

    function _gitCommit() { actions.gitCommit() }
    function _gitPull() { actions.gitPull() }
    function _gitPush() { actions.gitPush() }

    Component.onCompleted: {
        const fields = actions.fieldsFromProfile()
        _nameCtl = fields.displayName
        _remoteCtl = fields.remoteUrl
        _branchCtl = fields.branch
        _gitAuthorCtl = fields.authorName
        _gitEmailCtl = fields.authorEmail
    }

    SettingsActions {
        id: actions

        state: AppState
        onGitFinished: message => screen._gitOutput = message
    }

    Clipboard {
        id: clipboard
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    TopBar {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
    }

    Flickable {
        id: scroller

        objectName: "settingsScroller"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content

            x: Math.max(16, (scroller.width - width) / 2)
            width: Math.min(760, scroller.width - 32)
            spacing: 0

            Item { Layout.preferredHeight: 8 }

            SectionTitle { label: "Profil" }
            Card {
                Field {
                    id: nameField

                    objectName: "nameField"
                    label: "Visningsnamn"
                    hint: "Vad heter du i appen?"
                }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Utseende" }
            Card {
                ThemeOption {
                    objectName: "themeSystem"
                    choice: "system"
                    title: "Följ system"
                    subtitle: "Byt tema automatiskt utifrån Windows / Android."
                }
                ThemeOption {
                    objectName: "themeLight"
                    choice: "light"
                    title: "Ljust"
                    subtitle: "Optimerat för dagsljus."
                }
                ThemeOption {
                    objectName: "themeDark"
                    choice: "dark"
                    title: "Mörkt"
                    subtitle: "Optimerat för fokus och låg ljusstyrka."
                }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Git-sync" }
            Card {
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Anteckningarna lagras lokalt i " + actions.rootDir
                          + ". Du kan koppla en git-remote (GitHub, GitLab, eller egen Gitea) för att versionsspara och synka mellan enheter — helt gratis."
                    color: Qt.alpha(Theme.colors.onSurface, 0.75)
                    font: Theme.text.bodyMedium.font
                    lineHeight: 1.25
                }
                Item { Layout.preferredHeight: 12 }
                Field {
                    id: remoteField

                    objectName: "remoteField"
                    label: "Remote-URL"
                    hint: "git@github.com:anvandare/anteckningar.git"
                }
                Item { Layout.preferredHeight: 10 }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Field {
                        id: branchField

                        objectName: "branchField"
                        Layout.preferredWidth: 1
                        label: "Branch"
                        hint: "main"
                    }
                    Field {
                        id: authorField

                        objectName: "authorField"
                        Layout.preferredWidth: 1
                        label: "Författarnamn"
                        hint: "Ditt namn"
                    }
                }
                Item { Layout.preferredHeight: 10 }
                Field {
                    id: emailField

                    objectName: "emailField"
                    label: "Författar-email"
                    hint: "namn@exempel.se"
                }
                Item { Layout.preferredHeight: 12 }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    TonalButton {
                        objectName: "gitInitButton"
                        text: "Init / konfigurera repo"
                        iconPath: "M10 4H4c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2h-8l-2-2z"
                        onClicked: screen._gitInit()
                    }
                    TonalButton {
                        objectName: "gitCommitButton"
                        text: "Commit alla ändringar"
                        iconPath: "M12 7a5 5 0 0 1 4.9 4H22v2h-5.1a5 5 0 0 1-9.8 0H2v-2h5.1A5 5 0 0 1 12 7zm0 2a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"
                        onClicked: screen._gitCommit()
                    }
                    TonalButton {
                        objectName: "gitPullButton"
                        text: "Pull"
                        iconPath: "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z"
                        onClicked: screen._gitPull()
                    }
                    TonalButton {
                        objectName: "gitPushButton"
                        text: "Push"
                        iconPath: "M9 16h6v-6h4l-7-7-7 7h4v6zm-4 2h14v2H5v-2z"
                        onClicked: screen._gitPush()
                    }
                }
                Item {
                    Layout.preferredHeight: 12
                    visible: screen._gitOutput !== null
                }
                Rectangle {
                    objectName: "gitOutputBox"
                    Layout.fillWidth: true
                    Layout.preferredHeight: outputText.implicitHeight + 24
                    visible: screen._gitOutput !== null
                    radius: 10
                    color: Theme.colors.surfaceContainerHighest

                    TextEdit {
                        id: outputText

                        objectName: "gitOutputText"
                        anchors.fill: parent
                        anchors.margins: 12
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        text: screen._gitOutput ?? ""
                        color: Theme.colors.onSurface
                        selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
                        selectedTextColor: Theme.colors.onSurface
                        font.family: screen._monoFamily
                        font.pixelSize: 13
                    }
                }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Data" }
            Card {
                DataRow {
                    objectName: "noteCountRow"
                    label: "Anteckningar"
                    value: AppState.noteCount + " st"
                }
                DataRow {
                    objectName: "rootDirRow"
                    label: "Lagringsmapp"
                    value: actions.rootDir
                    copyable: true
                }
            }

            Item { Layout.preferredHeight: 40 }
        }
    }

    SnackBar {
        id: snackBar
    }

    component TopBar: Rectangle {
        implicitHeight: 64
        color: Theme.appBar.background

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 12
            spacing: 4

            IconButton {
                objectName: "backButton"
                iconPath: "M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"
                tip: "Tillbaka"
                onClicked: screen.StackView.view.pop()
            }
            Text {
                Layout.fillWidth: true
                text: "Inställningar"
                elide: Text.ElideRight
                color: Theme.colors.onSurface
                font: Theme.text.titleLarge.font
            }
            AbstractButton {
                id: saveButton

                objectName: "saveButton"
                padding: 10
                leftPadding: 12
                rightPadding: 14
                onClicked: screen._saveAll()
                background: Rectangle {
                    radius: Theme.textButton.radius
                    color: saveButton.down ? Qt.alpha(Theme.colors.primary, 0.16)
                                           : saveButton.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
                }
                contentItem: Row {
                    spacing: 6

                    SvgIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        path: "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z"
                        color: Theme.textButton.foreground
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Spara"
                        color: Theme.textButton.foreground
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Theme.textButton.fontWeight
                    }
                }
            }
        }
    }

    component SectionTitle: Text {
        property string label

        Layout.leftMargin: 4
        Layout.bottomMargin: 8
        text: label.toUpperCase()
        color: Qt.alpha(Theme.colors.onSurface, 0.55)
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 1.4
    }

    component Card: Rectangle {
        default property alias content: cardColumn.data

        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 14
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.outline

        ColumnLayout {
            id: cardColumn

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 0
        }
    }

    component Field: ColumnLayout {
        id: field

        property string label
        property string hint
        property alias text: input.text

        Layout.fillWidth: true
        spacing: 6

        Text {
            text: field.label
            color: Qt.alpha(Theme.colors.onSurface, 0.8)
            font: Theme.text.labelLarge.font
        }
        TextField {
            id: input

            objectName: "input"
            Layout.fillWidth: true
            placeholderText: field.hint
            placeholderTextColor: Theme.input.hintColor
            color: Theme.colors.onSurface
            selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
            selectedTextColor: Theme.colors.onSurface
            font: Theme.text.bodyLarge.font
            leftPadding: Theme.input.paddingHorizontal
            rightPadding: Theme.input.paddingHorizontal
            topPadding: Theme.input.paddingVertical
            bottomPadding: Theme.input.paddingVertical
            selectByMouse: true
            background: Rectangle {
                radius: Theme.input.radius
                color: Theme.input.fill
                border.width: input.activeFocus ? Theme.input.focusBorderWidth : Theme.input.borderWidth
                border.color: input.activeFocus ? Theme.input.focusBorderColor : Theme.input.borderColor
            }
        }
    }

    component ThemeOption: AbstractButton {
        id: option

        property string choice
        property string title
        property string subtitle

        Layout.fillWidth: true
        checkable: false
        checked: AppState.themeChoice === choice
        padding: 8
        onClicked: AppState.chooseTheme(choice)
        background: Rectangle {
            radius: 10
            color: option.hovered ? Qt.alpha(Theme.colors.primary, 0.06) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 20
                implicitHeight: 20
                radius: 10
                color: "transparent"
                border.width: 2
                border.color: option.checked ? Theme.colors.primary : Theme.colors.onSurfaceVariant

                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    visible: option.checked
                    color: Theme.colors.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: option.title
                    color: Theme.colors.onSurface
                    font: Theme.text.bodyLarge.font
                }
                Text {
                    Layout.fillWidth: true
                    text: option.subtitle
                    wrapMode: Text.Wrap
                    color: Qt.alpha(Theme.colors.onSurface, 0.6)
                    font: Theme.text.bodyMedium.font
                }
            }
        }
    }

    component TonalButton: AbstractButton {
        id: tonal

        property string iconPath

        padding: 10
        leftPadding: 14
        rightPadding: 18
        background: Rectangle {
            radius: 20
            color: tonal.down ? Qt.darker(Theme.colors.secondaryContainer, 1.12)
                              : tonal.hovered ? Qt.darker(Theme.colors.secondaryContainer, 1.05) : Theme.colors.secondaryContainer
        }
        contentItem: Row {
            spacing: 8

            SvgIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 18
                path: tonal.iconPath
                color: Theme.colors.onSurface
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tonal.text
                color: Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
    }

    component IconButton: AbstractButton {
        id: iconButton

        property string iconPath
        property string tip

        implicitWidth: 40
        implicitHeight: 40
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.delay: 500
        ToolTip.text: tip
        background: Rectangle {
            radius: width / 2
            color: iconButton.down ? Qt.alpha(Theme.colors.onSurface, 0.14)
                                   : iconButton.hovered ? Qt.alpha(Theme.colors.onSurface, 0.07) : "transparent"
        }
        contentItem: Item {
            SvgIcon {
                anchors.centerIn: parent
                path: iconButton.iconPath
                color: Theme.colors.onSurface
            }
        }
    }

    component DataRow: RowLayout {
        id: row

        property string label
        property string value
        property bool copyable: false

        Layout.fillWidth: true
        Layout.minimumHeight: 40
        spacing: 8

        Text {
            Layout.preferredWidth: 140
            Layout.alignment: Qt.AlignVCenter
            text: row.label
            color: Qt.alpha(Theme.colors.onSurface, 0.7)
            font: Theme.text.bodyMedium.font
        }
        Text {
            objectName: "value"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.value
            wrapMode: Text.WrapAnywhere
            color: Theme.colors.onSurface
            font.family: screen._monoFamily
            font.pixelSize: 13
        }
        IconButton {
            objectName: "copyButton"
            visible: row.copyable
            iconPath: "M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z"
            tip: "Kopiera"
            onClicked: {
                clipboard.setText(row.value)
                snackBar.show("Kopierat")
            }
        }
    }

    // An icon given as 24×24 path data, drawn at the given size.
    component SvgIcon: Shape {
        id: icon

        property string path
        property color color
        property real size: 20

        implicitWidth: size
        implicitHeight: size
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            scale: Qt.size(icon.size / 24, icon.size / 24)
            fillColor: icon.color
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            PathSvg { path: icon.path }
        }
    }

    component SnackBar: Rectangle {
        id: snack

        property string message

        function show(text) {
            message = text
            opacity = 1
            hideTimer.restart()
        }

        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(560, screen.width - 32)
        height: snackText.implicitHeight + 28
        radius: Theme.snackBar.radius
        color: Theme.snackBar.background
        border.width: 1
        border.color: Theme.colors.outline
        opacity: 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 180 } }

        Text {
            id: snackText

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: snack.message
            wrapMode: Text.Wrap
            color: Theme.snackBar.text.color
            font: Theme.snackBar.text.font
        }

        Timer {
            id: hideTimer

            interval: 4000
            onTriggered: snack.opacity = 0
        }
    }
}
