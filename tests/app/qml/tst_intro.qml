// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Ombrel

Item {
    id: root

    width: 800
    height: 600

    Component {
        id: stackComponent

        StackView {
            anchors.fill: parent
        }
    }

    Component {
        id: introComponent

        IntroScreen {}
    }

    TestCase {
        name: "IntroScreen"
        when: windowShown

        function showIntro(properties) {
            const stack = createTemporaryObject(stackComponent, root)
            stack.push(introComponent, properties || {}, StackView.Immediate)
            return stack
        }

        function test_progressFollowsTheEaseInOutCurve_data() {
            return [
                { tag: "start", clock: 0, label: "Laddar Ombrel · 0%", fill: 0 },
                { tag: "half time", clock: 0.5, label: "Laddar Ombrel · 50%", fill: 0.5 },
                { tag: "end", clock: 1, label: "Laddar Ombrel · 100%", fill: 1 },
            ]
        }

        function test_progressFollowsTheEaseInOutCurve(data) {
            const intro = showIntro().currentItem
            intro.clock = data.clock
            compare(findChild(intro, "progressText").text, data.label)
            const fill = findChild(intro, "progressFill")
            fuzzyCompare(fill.width, fill.parent.width * data.fill, 0.5)
        }

        function test_earlyProgressIsSlow() {
            const intro = showIntro().currentItem
            intro.clock = 0.2
            verify(intro.progress < 0.2)
        }

        function test_tapOnTheMarginMovesOnForGood() {
            const stack = showIntro()
            mouseClick(stack, 3, 3)
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "dashboardScreen")
            compare(stack.depth, 1)
        }

        function test_timerMovesOnAfterFiveSeconds() {
            const stack = showIntro()
            wait(4000)
            compare(stack.currentItem.objectName, "introScreen")
            tryVerify(() => stack.currentItem.objectName === "dashboardScreen", 3000)
            compare(stack.depth, 1)
        }

        function test_pictureOrFallbackBox() {
            const shown = showIntro().currentItem
            verify(!findChild(shown, "fallbackBox").visible)

            ignoreWarning(new RegExp("Cannot open: qrc:/assets/missing.png"))
            const missing = showIntro({ _picture: "qrc:/assets/missing.png" }).currentItem
            verify(findChild(missing, "fallbackBox").visible)
            tryVerify(() => missing.clock > 0.05, 2000)
        }
    }
}
