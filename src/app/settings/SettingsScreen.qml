// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrel

// Where the user edits the profile, picks the theme, drives git sync and sees where the data lives.
// The text fields are filled once when the screen opens and stored only by "Spara" (or first thing
// by "Init / konfigurera repo"); the theme choice is stored at once. Escape, like the back button,
// leaves the screen.
FocusScope {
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

    function _saveAll(): bool {
        const saved = actions.saveAll(_nameCtl, _remoteCtl, _branchCtl, _gitAuthorCtl, _gitEmailCtl)
        if (saved)
            Messages.show("Inställningar sparade.", "", null)
        return saved
    }

    function _gitInit() {
        if (_saveAll())
            actions.gitInit()
    }

    function _copy(text: string) {
        Clipboard.setText(text)
        Messages.show("Kopierat", "", null)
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

    StackView.onActivated: forceActiveFocus()
    Keys.onEscapePressed: StackView.view.pop()

    SettingsActions {
        id: actions

        state: AppState
        onGitFinished: message => screen._gitOutput = message
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    SettingsTopBar {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
        onBackRequested: screen.StackView.view.pop()
        onSaveRequested: screen._saveAll()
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
            SettingsCard {
                SettingsField {
                    id: nameField

                    objectName: "nameField"
                    label: "Visningsnamn"
                    hint: "Vad heter du i appen?"
                }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Utseende" }
            SettingsCard {
                ThemeOption {
                    objectName: "themeSystem"
                    choice: "system"
                    title: "Följ system"
                    // Names the system this runs on; Linux desktops are "systemet".
                    subtitle: "Byt tema automatiskt utifrån "
                              + ({ windows: "Windows", android: "Android", osx: "macOS", ios: "iOS" }[Qt.platform.os] ?? "systemet") + "."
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
            SectionTitle { label: "Läsläge" }
            SettingsCard {
                RemoteImagesOption { objectName: "remoteImagesOption" }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Git-sync" }
            SettingsCard {
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Anteckningarna lagras lokalt i " + actions.rootDir
                          + ". Du kan koppla en git-remote (GitHub, GitLab, eller egen Gitea) för att versionsspara och synka mellan enheter — helt gratis."
                    color: Qt.alpha(Theme.colors.onSurface, 0.75)
                    font: Theme.text.bodyMedium.font
                    lineHeight: 1.25
                }
                Item { Layout.preferredHeight: 12 }
                SettingsField {
                    id: remoteField

                    objectName: "remoteField"
                    label: "Remote-URL"
                    hint: "git@github.com:anvandare/anteckningar.git"
                }
                Item { Layout.preferredHeight: 10 }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    SettingsField {
                        id: branchField

                        objectName: "branchField"
                        Layout.preferredWidth: 1
                        label: "Branch"
                        hint: "main"
                    }
                    SettingsField {
                        id: authorField

                        objectName: "authorField"
                        Layout.preferredWidth: 1
                        label: "Författarnamn"
                        hint: "Ditt namn"
                    }
                }
                Item { Layout.preferredHeight: 10 }
                SettingsField {
                    id: emailField

                    objectName: "emailField"
                    label: "Författar-email"
                    hint: "namn@exempel.se"
                }
                Item { Layout.preferredHeight: 12 }
                Flow {
                    objectName: "gitButtons"
                    Layout.fillWidth: true
                    spacing: 8
                    // One git operation at a time: the buttons wait while git runs.
                    enabled: !actions.busy

                    TextButton {
                        objectName: "gitInitButton"
                        variant: "tonal"
                        text: "Init / konfigurera repo"
                        iconName: "folder"
                        onClicked: screen._gitInit()
                    }
                    TextButton {
                        objectName: "gitCommitButton"
                        variant: "tonal"
                        text: "Commit alla ändringar"
                        iconName: "commit"
                        onClicked: screen._gitCommit()
                    }
                    TextButton {
                        objectName: "gitPullButton"
                        variant: "tonal"
                        text: "Pull"
                        iconName: "download"
                        onClicked: screen._gitPull()
                    }
                    TextButton {
                        objectName: "gitPushButton"
                        variant: "tonal"
                        text: "Push"
                        iconName: "upload"
                        onClicked: screen._gitPush()
                    }
                }
                ProgressLine {
                    objectName: "gitProgress"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    running: actions.busy
                    visible: running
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
                        font.family: Theme.monoFontFamily
                        font.pixelSize: 13
                    }
                }
            }

            Item { Layout.preferredHeight: 24 }
            SectionTitle { label: "Data" }
            SettingsCard {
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
                    onCopyRequested: screen._copy(value)
                }
            }

            Item { Layout.preferredHeight: 40 }
        }
    }
}
