// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for the screens the dashboard opens, so these tests see what was opened and with which note.
Item {
    property string noteId
    property bool newNote
}
