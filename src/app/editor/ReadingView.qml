// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound

import QtQuick
import Ombrel

// A note body as a document: the Markdown rendered in the theme's colours, links opening in the
// desktop's browser (http, https and mailto only), task items ticked by a click. The view changes
// nothing itself: a click on a task item asks for the mark at `position` to become `replacement`.
TextEdit {
    id: view

    property alias markdown: renderer.markdown
    // The width of the column the view is laid out in, which images are fitted to; given from
    // outside, since the view's own width follows its text.
    property alias columnWidth: renderer.columnWidth
    readonly property alias document: renderer

    signal taskMarkRequested(int position, string replacement)

    function _activate(link: string) {
        const index = renderer.taskIndex(link)
        if (index < 0) {
            renderer.openExternal(link)
            return
        }
        const mark = renderer.taskMark(index)
        if (mark)
            view.taskMarkRequested(mark.position, mark.replacement)
    }

    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    color: Theme.colors.onSurface
    selectionColor: Qt.alpha(Theme.colors.primary, 0.35)
    selectedTextColor: Theme.colors.onSurface
    // The editor's text size, so a note keeps its lines when switching to reading.
    font.pixelSize: 15
    text: renderer.html
    onLinkActivated: link => view._activate(link)

    ReadingDocument {
        id: renderer

        state: AppState
        showRemoteImages: ReadingPreferences.showRemoteImages
        colors: Theme.colors
        monoFontFamily: Theme.monoFontFamily
    }

    HoverHandler {
        cursorShape: view.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
