// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/html_renderer.h"

#include "markdown/link_rules.h"
#include "util/files.h"

#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace markdown {

namespace {

// The prefix shared by taskLink and taskIndexOfLink: a task link is this prefix followed by the
// decimal index, so index 3 becomes "ombrel-task:3", and the two functions stay in step only while
// both read this one value.
const QString taskScheme = QStringLiteral("ombrel-task:");

// Every piece of note text goes through here before it is added to the output, so characters such
// as "<", ">" and "&" become entities and cannot start markup.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// CellAlign::none falls to the default branch and gives an empty string, so an unaligned cell is
// written with no align attribute at all.
QString alignAttribute(CellAlign align)
{
    switch (align) {
    case CellAlign::left: return QStringLiteral(" align=\"left\"");
    case CellAlign::center: return QStringLiteral(" align=\"center\"");
    case CellAlign::right: return QStringLiteral(" align=\"right\"");
    default: return {};
    }
}

// A code block's language as a class name: letters, digits and "+-_#" only.
QString languageClass(const QString& language)
{
    // The pattern is anchored at both ends and allows at most 40 characters, so "c++" gives
    // class="language-c++", while an empty, longer or quote-bearing string gives no class; this
    // check is what lets the language go into the attribute unescaped.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_+#-]{1,40}$"));
    return allowed.match(language).hasMatch() ? QStringLiteral(" class=\"language-%1\"").arg(language) : QString();
}

// An empty list is not a task list; otherwise all items must carry a task state, so one plain item
// among checkbox items leaves the list without the "tasks" class.
bool isTaskList(const Node& list)
{
    return !list.children.empty()
        && std::all_of(list.children.begin(), list.children.end(), [](const Node& item) { return item.task != TaskState::none; });
}

// Walks the tree depth first and appends to one string: write chooses the markup by node kind, and
// the private helpers return to write through _children for nested content. The options are held
// by reference, so they must outlive the writer, as they do inside renderHtml.
class HtmlWriter {
public:
    explicit HtmlWriter(const HtmlOptions& options) : _options(options) {}

    // Moves the buffer out, so it is meant to be called once, after the whole tree has been
    // written.
    QString take() { return std::move(_html); }

    void write(const Node& node)
    {
        switch (node.kind) {
        case NodeKind::document: return _children(node);
        case NodeKind::paragraph: return _wrapped(node, QStringLiteral("p"));
        case NodeKind::heading: return _wrapped(node, QStringLiteral("h%1").arg(node.level));
        case NodeKind::quote: return _wrapped(node, QStringLiteral("blockquote"));
        case NodeKind::bulletList: return _list(node, QStringLiteral("ul"), {});
        case NodeKind::orderedList:
            // The list's first number is kept in level: a list starting at 1 gets no start
            // attribute, one starting at 3 gets start="3".
            return _list(node, QStringLiteral("ol"),
                         node.level == 1 ? QString() : QStringLiteral(" start=\"%1\"").arg(node.level));
        case NodeKind::listItem: return _listItem(node);
        case NodeKind::codeBlock: return _codeBlock(node);
        // A rule and a line break have no children, so their tag is written directly rather than
        // through _wrapped.
        case NodeKind::rule: _html += QStringLiteral("<hr>\n"); return;
        case NodeKind::table: return _table(node);
        case NodeKind::tableRow: return _wrapped(node, QStringLiteral("tr"));
        case NodeKind::tableCell: return _cell(node);
        case NodeKind::text: _html += escaped(node.text); return;
        case NodeKind::emphasis: return _inline(node, QStringLiteral("em"));
        case NodeKind::strong: return _inline(node, QStringLiteral("strong"));
        case NodeKind::strikethrough: return _inline(node, QStringLiteral("s"));
        // Inline code keeps its text on the node itself, not in children, so it is written here in
        // one step.
        case NodeKind::code: _html += QStringLiteral("<code>") + escaped(node.text) + QStringLiteral("</code>"); return;
        case NodeKind::link: return _link(node);
        case NodeKind::image: return _image(node);
        case NodeKind::lineBreak: _html += QStringLiteral("<br>\n"); return;
        }
    }

private:
    bool _reading() const { return _options.target == HtmlTarget::readingView; }

    void _children(const Node& node)
    {
        for (const Node& child : node.children)
            write(child);
    }

    // A block element ends its line, which keeps the page readable as source.
    void _wrapped(const Node& node, const QString& tag, const QString& attributes = {})
    {
        _inline(node, tag, attributes);
        _html += QLatin1Char('\n');
    }

    // An inline element is followed by nothing: a line break after it would read as a space before
    // the text that follows, as in "<em>ord</em> .".
    void _inline(const Node& node, const QString& tag, const QString& attributes = {})
    {
        _html += QLatin1Char('<') + tag + attributes + QLatin1Char('>');
        _children(node);
        _html += QStringLiteral("</") + tag + QLatin1Char('>');
    }

    void _list(const Node& node, const QString& tag, const QString& attributes)
    {
        // The class follows any start attribute, as in ` start="3" class="tasks"`.
        _wrapped(node, tag, attributes + (isTaskList(node) ? QStringLiteral(" class=\"tasks\"") : QString()));
    }

    void _listItem(const Node& node)
    {
        // The item is opened by hand rather than through _wrapped because the task mark has to
        // come before the item's content.
        _html += QStringLiteral("<li>");
        if (node.task != TaskState::none)
            _taskMark(node);
        _children(node);
        _html += QStringLiteral("</li>\n");
    }

    void _taskMark(const Node& item)
    {
        const bool done = item.task == TaskState::done;
        // In the reading view the mark is a link carrying the item's taskIndex, for the view to
        // answer; a standalone page gets a disabled checkbox instead.
        if (_reading())
            _html += QStringLiteral("<a class=\"task\" href=\"%1\">%2</a> ")
                         .arg(taskLink(item.taskIndex), done ? QStringLiteral("☑") : QStringLiteral("☐"));
        else
            _html += done ? QStringLiteral("<input type=\"checkbox\" disabled checked> ")
                          : QStringLiteral("<input type=\"checkbox\" disabled> ");
    }

    void _codeBlock(const Node& node)
    {
        QString code = node.text;
        // Only one trailing newline is removed, so the closing tag follows the last code line with
        // no blank line, while extra blank lines the author left are kept.
        if (code.endsWith(u'\n'))
            code.chop(1);
        _html += QStringLiteral("<pre><code") + languageClass(node.target) + QLatin1Char('>') + escaped(code)
            + QStringLiteral("</code></pre>\n");
    }

    void _table(const Node& node)
    {
        // Only the reading view gets spacing and padding as table attributes; standalone pages get
        // a bare table.
        const QString attributes = _reading() ? QStringLiteral(" cellspacing=\"0\" cellpadding=\"6\"") : QString();
        _wrapped(node, QStringLiteral("table"), attributes);
    }

    void _cell(const Node& node)
    {
        _wrapped(node, node.header ? QStringLiteral("th") : QStringLiteral("td"), alignAttribute(node.align));
    }

    void _link(const Node& node)
    {
        // openableLink gives an empty URL for anything but http or https with a host, or mailto
        // with a path; such a link is written as its label alone, with no anchor.
        const QUrl url = link_rules::openableLink(node.target);
        if (url.isEmpty())
            return _children(node);
        const QString rel = _reading() ? QString() : QStringLiteral(" rel=\"noopener noreferrer\"");
        // The fully encoded URL is escaped as well because it goes inside a double-quoted
        // attribute.
        _inline(node, QStringLiteral("a"), QStringLiteral(" href=\"%1\"").arg(escaped(url.toString(QUrl::FullyEncoded))) + rel);
    }

    void _image(const Node& node)
    {
        const link_rules::ImageSource source = link_rules::imageSource(node.target, _options.notesDir, _options.attachmentsDir);
        switch (source.kind) {
        case link_rules::ImageKind::attachment: return _attachment(node, source.localPath);
        case link_rules::ImageKind::remote:
            // Without remoteImages nothing is fetched: the placeholder names only the host.
            if (_options.remoteImages)
                return _img(source.url.toString(QUrl::FullyEncoded), node.text);
            return _placeholder(QStringLiteral("Extern bild: %1").arg(source.url.host()));
        case link_rules::ImageKind::refused:
            // A refused image shows its alternative text in the placeholder when it has any.
            return _placeholder(node.text.isEmpty() ? QStringLiteral("Bilden hittas inte")
                                                    : QStringLiteral("Bilden hittas inte: %1").arg(node.text));
        }
    }

    void _attachment(const Node& node, const QString& path)
    {
        if (!_reading())
            return _embedded(node, path);
        // imageSize is optional; when it is unset or gives an invalid size, the image is written
        // without width and height.
        const QSize size = _options.imageSize ? _options.imageSize(path) : QSize();
        QString attributes;
        if (size.isValid() && _options.columnWidth > 0) {
            const int width = std::min(size.width(), _options.columnWidth);
            // The height keeps the aspect ratio: a 2000×1000 image in an 800-pixel column becomes
            // 800×400, while a 300×200 image stays as it is. The qint64 product cannot overflow,
            // and max(1, …) avoids a division by zero for a valid size of width 0.
            const int height = int(qint64(size.height()) * width / std::max(1, size.width()));
            attributes = QStringLiteral(" width=\"%1\" height=\"%2\"").arg(width).arg(height);
        }
        _img(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), node.text, attributes);
    }

    void _embedded(const Node& node, const QString& path)
    {
        // The type comes from QMimeDatabase, and only image types are embedded; any other file
        // becomes a placeholder instead of a data URL.
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        if (!type.startsWith(QStringLiteral("image/")))
            return _placeholder(QStringLiteral("Bilden hittas inte: %1").arg(node.text));
        const QByteArray data = files::read(path).toBase64();
        // Base64 output is plain ASCII, so Latin-1 decoding keeps it byte for byte.
        _img(QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(data), node.text);
    }

    void _img(const QString& source, const QString& alt, const QString& attributes = {})
    {
        // Source and alt text are escaped; the extra attributes come only from _attachment, built
        // from integers.
        _html += QStringLiteral("<img src=\"%1\" alt=\"%2\"%3>").arg(escaped(source), escaped(alt), attributes);
    }

    void _placeholder(const QString& text)
    {
        _html += QStringLiteral("<span class=\"image-placeholder\">[") + escaped(text) + QStringLiteral("]</span>");
    }

    const HtmlOptions& _options;
    QString _html;
};

} // namespace

// Each call builds its own writer, so no output is shared between calls.
QString renderHtml(const Node& document, const HtmlOptions& options)
{
    HtmlWriter writer(options);
    writer.write(document);
    return writer.take();
}

QString taskLink(int taskIndex) { return taskScheme + QString::number(taskIndex); }

std::optional<int> taskIndexOfLink(const QString& link)
{
    if (!link.startsWith(taskScheme))
        return std::nullopt;
    bool ok = false;
    // toInt accepts only a number after the prefix: "ombrel-task:7" gives 7, while "ombrel-task:x"
    // fails, and "ombrel-task:-1" is turned away by the check that follows.
    const int index = QStringView(link).mid(taskScheme.size()).toInt(&ok);
    return ok && index >= 0 ? std::optional<int>(index) : std::nullopt;
}

} // namespace markdown
