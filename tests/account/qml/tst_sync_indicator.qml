// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel
import Ombrel.Testing

// The sync indicator in every state, the account sheet's lines, and where a tap leads.
Item {
    id: root

    width: 900
    height: 700

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Item {
            SyncIndicator {
                id: indicator

                x: 20
                y: 20
                navigation: stack
            }
        }
    }

    TestCase {
        name: "SyncIndicator"
        when: windowShown

        readonly property var sheet: findChild(indicator, "accountSheet")

        function init() {
            AppState.chooseTheme("light")
            indicator.status = Qt.binding(() => AppState.sync.status)
            indicator.signedIn = Qt.binding(() => AppState.auth.isLoggedIn)
            sheet.status = Qt.binding(() => indicator.status)
            sheet.lastError = Qt.binding(() => AppState.sync.lastError)
            sheet.email = Qt.binding(() => AppState.auth.email)
        }

        function cleanup() {
            if (AppState.auth.isLoggedIn)
                Fixture.signOut()
            sheet.close()
            tryCompare(sheet, "visible", false)
            stack.pop(null, StackView.Immediate)
        }

        function sameColor(actual, expected) {
            return Math.abs(actual.r - expected.r) < 0.01 && Math.abs(actual.g - expected.g) < 0.01
                && Math.abs(actual.b - expected.b) < 0.01 && Math.abs(actual.a - expected.a) < 0.01
        }

        // The ring is hidden while sync rests; once work starts it turns, as the login button's does.
        function test_ringTurnsOnceWorkStarts() {
            indicator.status = SyncStatus.Offline
            const ring = findChild(indicator, "syncRing")
            verify(!ring.visible)
            wait(50)
            indicator.status = SyncStatus.Syncing
            verify(ring.visible)
            const shape = findChild(ring, "ringShape")
            const start = shape.rotation
            tryVerify(() => Math.abs(shape.rotation - start) > 20, 2000, "the ring stands still")
        }

        function test_screenReaderHearsTheState() {
            indicator.status = SyncStatus.Offline
            compare(indicator.Accessible.name, "Logga in för sync")
            indicator.status = SyncStatus.Syncing
            compare(indicator.Accessible.name, "Synkar…")
        }

        function test_states_data() {
            return [
                { tag: "offline", status: SyncStatus.Offline, label: "Logga in för sync", ring: false, symbol: "cloud_off",
                  color: () => Qt.alpha(Theme.colors.onSurface, 0.6), second: "Offline" },
                { tag: "connecting", status: SyncStatus.Connecting, label: "Ansluter…", ring: true,
                  color: () => Theme.colors.tertiary, second: "Ansluter…" },
                { tag: "syncing", status: SyncStatus.Syncing, label: "Synkar…", ring: true,
                  color: () => Theme.colors.primary, second: "Synkar…" },
                { tag: "idle", status: SyncStatus.Idle, label: "Synkad", ring: false, symbol: "cloud_done",
                  color: () => Theme.colors.primary, second: "Synk är på — alla enheter delar samma data" },
                { tag: "error", status: SyncStatus.Error, label: "Sync-fel", ring: false, symbol: "cloud_off",
                  color: () => Theme.colors.error, second: "Sync-fel" },
            ]
        }

        function test_states(data) {
            for (const look of ["light", "dark"]) {
                AppState.chooseTheme(look)
                indicator.status = data.status
                const stateColor = data.color()
                compare(findChild(indicator, "syncLabel").text, data.label)
                verify(sameColor(findChild(indicator, "syncLabel").color, stateColor))
                compare(findChild(indicator, "syncRing").visible, data.ring)
                compare(findChild(indicator, "syncSymbol").visible, !data.ring)
                if (!data.ring)
                    compare(findChild(indicator, "syncSymbol").name, data.symbol)
                // The pill's colours arrive after their 180 ms animation.
                const pill = findChild(indicator, "syncPill")
                tryVerify(() => sameColor(pill.color, Qt.alpha(stateColor, 0.12)), 1000)
                tryVerify(() => sameColor(pill.border.color, Qt.alpha(stateColor, 0.4)), 1000)
                compare(sheet.stateLine, data.second)
            }
        }

        function test_pillColoursAnimate() {
            indicator.status = SyncStatus.Idle
            const pill = findChild(indicator, "syncPill")
            tryVerify(() => sameColor(pill.color, Qt.alpha(Theme.colors.primary, 0.12)), 1000)
            indicator.status = SyncStatus.Error
            verify(!sameColor(pill.color, Qt.alpha(Theme.colors.error, 0.12)))
            tryVerify(() => sameColor(pill.color, Qt.alpha(Theme.colors.error, 0.12)), 1000)
        }

        function test_sheetLines_data() {
            return [
                { tag: "error with a message", status: SyncStatus.Error, lastError: "Servern svarade 500", email: "a@b.se",
                  first: "a@b.se", second: "Servern svarade 500" },
                { tag: "error without a message", status: SyncStatus.Error, lastError: "", email: "a@b.se",
                  first: "a@b.se", second: "Sync-fel" },
                { tag: "no address", status: SyncStatus.Idle, lastError: "", email: "",
                  first: "Inloggad", second: "Synk är på — alla enheter delar samma data" },
            ]
        }

        function test_sheetLines(data) {
            sheet.status = data.status
            sheet.lastError = data.lastError
            sheet.email = data.email
            compare(findChild(sheet.contentItem, "accountEmail").text, data.first)
            compare(findChild(sheet.contentItem, "accountState").text, data.second)
        }

        function test_signedOutTapOpensTheLoginScreen() {
            mouseClick(indicator)
            compare(stack.depth, 2)
            compare(stack.currentItem.objectName, "loginScreen")
            verify(!sheet.opened)
        }

        function test_signedInButOfflineTapOpensTheSheet() {
            indicator.signedIn = true
            indicator.status = SyncStatus.Offline
            mouseClick(indicator)
            tryCompare(sheet, "opened", true)
            compare(stack.depth, 1)
        }

        function test_escapeAndOutsideTapClose() {
            indicator.signedIn = true
            mouseClick(indicator)
            tryCompare(sheet, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(sheet, "visible", false)
            mouseClick(indicator)
            tryCompare(sheet, "opened", true)
            mouseClick(root, root.width / 2, 10)
            tryCompare(sheet, "visible", false)
        }

        function test_signOutClosesTheSheetAndGoesOffline() {
            Fixture.signIn("konto@example.se")
            tryCompare(AppState.sync, "status", SyncStatus.Idle, 10000)
            mouseClick(indicator)
            tryCompare(sheet, "opened", true)
            compare(findChild(sheet.contentItem, "accountEmail").text, "konto@example.se")
            compare(findChild(sheet.contentItem, "accountState").text, "Synk är på — alla enheter delar samma data")
            mouseClick(findChild(sheet.contentItem, "signOutButton"))
            tryCompare(sheet, "visible", false)
            tryCompare(AppState.auth, "isLoggedIn", false)
            tryCompare(findChild(indicator, "syncLabel"), "text", "Logga in för sync", 10000)
        }

        // A refresh the backend refuses signs out, and the window's messages say why.
        function test_refusedRefreshSignsOutWithAMessage() {
            // The account of the other test here: the data folder belongs to the first that syncs it.
            Fixture.signIn("konto@example.se")
            tryCompare(AppState.sync, "status", SyncStatus.Idle, 10000)
            failuresSpy.clear()
            Fixture.spendRefreshToken()
            Fixture.refreshSession()
            verify(!AppState.auth.isLoggedIn)
            compare(failuresSpy.count, 1)
            compare(failuresSpy.signalArguments[0][0], "Du har loggats ut: inloggningen kunde inte förnyas "
                    + "(servern svarade 400 refresh_token_already_used). Logga in igen")
            tryCompare(findChild(indicator, "syncLabel"), "text", "Logga in för sync", 10000)
        }
    }

    SignalSpy {
        id: failuresSpy

        target: AppState.failures
        signalName: "reported"
    }
}
