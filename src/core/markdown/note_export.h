// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class Note;

// A note as one standalone HTML file: its title, its body rendered by the reading view's rules and
// its images embedded, so the file opens anywhere without the data folder. Attached images the
// body does not show follow the body. The page runs no script and, unless remoteImages, loads
// nothing from anywhere (its content security policy says so to the browser as well).
namespace markdown {

struct ExportOptions {
    QString notesDir;
    QString attachmentsDir;
    // Keep http(s) images as links to their source instead of placeholders.
    bool remoteImages = false;
};

// UTF-8 HTML. Throws OmbrelError when an attached image cannot be read.
QByteArray exportNote(const Note& note, const ExportOptions& options);

} // namespace markdown
