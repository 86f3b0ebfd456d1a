// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/markdown_highlighter.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A block's state inside a code fence: the fence's character and length, so only a matching fence
// closes it. -1 (Qt's "no state") and 0 are outside.
int fenceState(QChar mark, qsizetype length) { return int(std::min<qsizetype>(length, 1000)) * 2 + (mark == u'~' ? 1 : 0); }
QChar fenceMark(int state) { return state % 2 ? u'~' : u'`'; }
qsizetype fenceLength(int state) { return state / 2; }

const QRegularExpression& pattern(const char* text)
{
    // One compiled expression per distinct pattern text, kept for the run.
    static QHash<const char*, QRegularExpression> compiled;
    auto found = compiled.find(text);
    if (found == compiled.end()) {
        found = compiled.insert(text, QRegularExpression(QString::fromLatin1(text)));
        found->optimize();
    }
    return *found;
}

constexpr char fencePattern[] = R"(^ {0,3}(`{3,}|~{3,}))";
constexpr char headingPattern[] = R"(^ {0,3}(#{1,6})(?=\s|$))";
constexpr char markerPattern[] = R"(^(?: {0,3}> ?)*\s*(?:[-*+]|\d{1,9}[.)])\s+(?:\[[ xX]\]\s)?|^(?: {0,3}> ?)+)";
constexpr char codePattern[] = R"((`+)(.+?)(?<!`)\1(?!`))";
constexpr char linkPattern[] = R"((!?\[)([^\]]*)(\]\()([^)\s]*(?:\s+"[^"]*")?)(\)))";
constexpr char webPattern[] = R"(<?(?:https?://|mailto:|www\.)[^\s<>()]+>?)";
constexpr char strongPattern[] = R"((\*\*|__)(?=\S)(.+?)(?<=\S)\1)";
constexpr char emphasisPattern[] = R"((?<![*_\w])([*_])(?=[^\s*_])(.+?)(?<=[^\s*_])\1(?![*_\w]))";
constexpr char strikePattern[] = R"((~~)(?=\S)(.+?)(?<=\S)~~)";
constexpr char tagPattern[] = R"((?:^|(?<=\s))#[A-Za-z][A-Za-z0-9_\-/]*)";

} // namespace

MarkdownHighlighter::MarkdownHighlighter(QTextDocument* document, const Style& style) : QSyntaxHighlighter(document)
{
    _takeStyle(style);
}

void MarkdownHighlighter::setStyle(const Style& style)
{
    if (_style == style)
        return;
    _takeStyle(style);
    rehighlight();
}

void MarkdownHighlighter::_takeStyle(const Style& style)
{
    _style = style;
    _dimmed = {};
    _dimmed.setForeground(style.dimmed);
    _mono = {};
    _mono.setFontFamilies({style.monoFontFamily});
    _accent = {};
    _accent.setForeground(style.accent);
}

void MarkdownHighlighter::highlightBlock(const QString& text)
{
    if (_continueFence(text) || _openFence(text))
        return;
    setCurrentBlockState(0);
    _inline(text, _blockMarkers(text));
}

// Inside a fence every character is code; a closing fence of the same kind, at least as long, ends it.
bool MarkdownHighlighter::_continueFence(const QString& text)
{
    const int state = previousBlockState();
    if (state <= 0)
        return false;
    _add(0, text.size(), _mono);
    const QRegularExpressionMatch fence = pattern(fencePattern).match(text);
    const bool closes = fence.hasMatch() && fence.captured(1).front() == fenceMark(state)
        && fence.capturedLength(1) >= fenceLength(state) && text.mid(fence.capturedEnd()).trimmed().isEmpty();
    if (closes)
        _dim(0, text.size());
    setCurrentBlockState(closes ? 0 : state);
    return true;
}

bool MarkdownHighlighter::_openFence(const QString& text)
{
    const QRegularExpressionMatch fence = pattern(fencePattern).match(text);
    if (!fence.hasMatch())
        return false;
    _add(0, text.size(), _mono);
    _dim(0, text.size());
    setCurrentBlockState(fenceState(fence.captured(1).front(), fence.capturedLength(1)));
    return true;
}

// Headings, quote marks and list marks at the start of the line; returns where the text begins.
qsizetype MarkdownHighlighter::_blockMarkers(const QString& text)
{
    const QRegularExpressionMatch heading = pattern(headingPattern).match(text);
    if (heading.hasMatch()) {
        const int level = int(heading.capturedLength(1));
        static constexpr qreal growth[] = {1.45, 1.3, 1.15, 1.05, 1.0, 1.0};
        QFont font;
        font.setPixelSize(qRound(_style.pixelSize * growth[level - 1]));
        font.setWeight(QFont::Bold);
        QTextCharFormat title;
        title.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        _add(0, text.size(), title);
        _dim(0, heading.capturedEnd(1));
        return heading.capturedEnd(1);
    }
    const QRegularExpressionMatch marker = pattern(markerPattern).match(text);
    if (!marker.hasMatch())
        return 0;
    _dim(0, marker.capturedEnd());
    return marker.capturedEnd();
}

QList<MarkdownHighlighter::Range> MarkdownHighlighter::_codeSpans(const QString& text, qsizetype from)
{
    QList<Range> spans;
    QRegularExpressionMatchIterator matches = pattern(codePattern).globalMatch(text, from);
    while (matches.hasNext()) {
        const QRegularExpressionMatch code = matches.next();
        _add(code.capturedStart(), code.capturedLength(), _mono);
        _dim(code.capturedStart(1), code.capturedLength(1));
        _dim(code.capturedEnd(2), code.capturedLength(1));
        spans.append({code.capturedStart(), code.capturedEnd()});
    }
    return spans;
}

void MarkdownHighlighter::_inline(const QString& text, qsizetype from)
{
    const QList<Range> code = _codeSpans(text, from);
    const auto inCode = [&code](qsizetype at) {
        return std::any_of(code.begin(), code.end(), [at](const Range& span) { return at >= span.start && at < span.end; });
    };
    const auto each = [&](const char* expression, const auto& mark) {
        QRegularExpressionMatchIterator matches = pattern(expression).globalMatch(text, from);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (!inCode(match.capturedStart()))
                mark(match);
        }
    };
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat struck;
    struck.setFontStrikeOut(true);
    const auto wrapped = [this](const QTextCharFormat& format) {
        return [this, format](const QRegularExpressionMatch& match) {
            _add(match.capturedStart(2), match.capturedLength(2), format);
            _dim(match.capturedStart(1), match.capturedLength(1));
            _dim(match.capturedEnd(2), match.capturedEnd() - match.capturedEnd(2));
        };
    };
    each(strongPattern, wrapped(bold));
    each(emphasisPattern, wrapped(italic));
    each(strikePattern, wrapped(struck));
    each(webPattern, [this](const QRegularExpressionMatch& web) { _add(web.capturedStart(), web.capturedLength(), _accent); });
    each(tagPattern, [this](const QRegularExpressionMatch& tag) { _add(tag.capturedStart(), tag.capturedLength(), _accent); });
    // Last, so that the target of a link is dimmed even where it reads as a web address.
    each(linkPattern, [this](const QRegularExpressionMatch& link) {
        _dim(link.capturedStart(1), link.capturedLength(1));
        _add(link.capturedStart(2), link.capturedLength(2), _accent);
        _dim(link.capturedStart(3), link.capturedEnd() - link.capturedStart(3));
    });
}

// Adds the format's properties over what the range already has, so rules combine (a bold link in
// a heading).
void MarkdownHighlighter::_add(qsizetype start, qsizetype length, const QTextCharFormat& format)
{
    qsizetype at = start;
    const qsizetype end = start + length;
    while (at < end) {
        const QTextCharFormat current = this->format(int(at));
        qsizetype run = at + 1;
        while (run < end && this->format(int(run)) == current)
            ++run;
        QTextCharFormat merged = current;
        merged.merge(format);
        setFormat(int(at), int(run - at), merged);
        at = run;
    }
}
