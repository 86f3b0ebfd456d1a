// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown renderer's input path: a note body parsed, rendered for the reading view and for a
// standalone page, and each of its task items ticked.
#include "fuzz_input.h"
#include "markdown/html_renderer.h"
#include "markdown/markdown_document.h"
#include "markdown/task_toggle.h"

#include <QRegularExpression>
#include <QSet>

using namespace markdown;

namespace {

int taskCount(const Node& node)
{
    int count = node.taskIndex >= 0 ? 1 : 0;
    for (const Node& child : node.children)
        count += taskCount(child);
    return count;
}

// Every tag in the HTML is one the renderer writes: nothing of the note became markup.
bool onlyOwnTags(const QString& html)
{
    static const QSet<QString> own{"p",  "h1", "h2",     "h3",  "h4",   "h5",  "h6",    "blockquote", "ul",
                                   "ol", "li", "a",      "pre", "code", "hr",  "table", "tr",         "th",
                                   "td", "em", "strong", "s",   "br",   "img", "span",  "input"};
    static const QRegularExpression tag(QStringLiteral("<(/?)([^ >/]*)"));
    QRegularExpressionMatchIterator tags = tag.globalMatch(html);
    while (tags.hasNext()) {
        if (!own.contains(tags.next().captured(2)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = fuzzText(data, size);
    const Node document = parse(body);
    require(onlyOwnTags(renderHtml(document, {.target = HtmlTarget::readingView})));
    require(onlyOwnTags(renderHtml(document, {.target = HtmlTarget::standalone})));
    const int tasks = std::min(taskCount(document), 8);
    for (int index = 0; index < tasks; ++index) {
        const std::optional<TaskMark> mark = taskMark(body, index);
        require(mark && mark->position < body.size());
        const QChar old = body[mark->position];
        require(old == u' ' || old == u'x' || old == u'X');
        const QString toggled = toggleTask(body, index);
        require(toggled.size() == body.size() && toggled[mark->position] == mark->replacement);
        require(QStringView(toggled).left(mark->position) == QStringView(body).left(mark->position));
        require(QStringView(toggled).mid(mark->position + 1) == QStringView(body).mid(mark->position + 1));
    }
    return 0;
}
