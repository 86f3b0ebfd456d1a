// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "markdown/markdown_document.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Turns a parsed note body into HTML by the link rules (link_rules.h). Every text of the note is
// escaped, so nothing in it becomes markup; links that may not open are written as their text; an
// image is drawn only from the attachments folder, or from the web when remote images are wanted.
namespace markdown {

enum class HtmlTarget {
    // Qt's rich-text view in the editor: attachments by file URL at the column's width, task items
    // as links the view answers (taskLink).
    readingView,
    // A page for any browser: attachments embedded as data URLs, task items as disabled checkboxes.
    standalone,
};

struct HtmlOptions {
    HtmlTarget target = HtmlTarget::standalone;
    QString notesDir;
    QString attachmentsDir;
    bool remoteImages = false;
    // readingView: images wider than this are drawn at this width; 0 leaves them as they are.
    int columnWidth = 0;
    // readingView: an image file's size in pixels, or an invalid size when it cannot be read.
    std::function<QSize(const QString& path)> imageSize;
};

QString renderHtml(const Node& document, const HtmlOptions& options);

// The reading view's link for the task item with that index, and back.
QString taskLink(int taskIndex);
std::optional<int> taskIndexOfLink(const QString& link);

} // namespace markdown
