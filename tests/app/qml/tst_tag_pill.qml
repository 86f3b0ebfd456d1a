// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Ombrel

Item {
    id: root

    width: 300
    height: 100

    Component {
        id: pillComponent

        TagPill {}
    }

    TestCase {
        name: "TagPill"
        when: windowShown

        function test_colourFollowsTheTagRule_data() {
            return [
                { tag: "abc", colour: "#62da86" },
                { tag: "work", colour: "#da62b8" },
            ]
        }

        function test_colourFollowsTheTagRule(data) {
            const pill = createTemporaryObject(pillComponent, root, { tag: data.tag })
            const text = findChild(pill, "tagText")
            compare(text.text, data.tag)
            verify(Qt.colorEqual(text.color, data.colour))
        }

        function test_onlyTheCloseButtonRemoves() {
            const pill = createTemporaryObject(pillComponent, root, { tag: "abc" })
            const removed = createTemporaryObject(signalSpyComponent, root, { target: pill, signalName: "remove" })
            mouseClick(findChild(pill, "tagText"))
            compare(removed.count, 0)
            mouseClick(findChild(pill, "removeButton"))
            compare(removed.count, 1)
        }

        Component {
            id: signalSpyComponent

            SignalSpy {}
        }
    }
}
