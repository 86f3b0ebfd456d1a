// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Inline markup in a note body: "#tags" and "![alt](link)" images, and the fenced code blocks
// that protect tags from being taken or removed. Every body of the data folder passes through
// here at start-up, so the patterns are matched by small scanners; each one names the pattern it
// matches, with the same leftmost, non-overlapping semantics as a global regular-expression scan.
// Every scanner walks the text once from left to right: its time grows with the note's length
// whatever the note holds.
#include "note.h"

#include "util/text.h"

#include <QSet>

#include <limits>
#include <optional>

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isTagChar(QChar c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'/'; }

// Whitespace as \s matches it: Unicode white space.
bool isWhitespace(QChar c) { return c.isSpace(); }

// The length of "#[A-Za-z][A-Za-z0-9_\-/]*" at position i, or 0.
qsizetype tagLengthAt(QStringView s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i] != u'#' || !isAsciiLetter(s[i + 1]))
        return 0;
    qsizetype end = i + 2;
    while (end < s.size() && isTagChar(s[end]))
        ++end;
    return end - i;
}

struct Span {
    qsizetype start;
    qsizetype end;
};

// Adds a cut, joined to the last one when they touch: a body dense with tags or images gives a
// few long cuts instead of one for every match.
void appendCut(QList<Span>& cuts, Span cut)
{
    if (!cuts.isEmpty() && cuts.last().end == cut.start)
        cuts.last().end = cut.end;
    else
        cuts.append(cut);
}

// "```[\s\S]*?```": from three backticks to the next three backticks, scanning from the start.
QList<Span> fencedSpans(QStringView s)
{
    QList<Span> spans;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = ::text::find(s, u"```", from);
        if (open < 0)
            break;
        const qsizetype close = ::text::find(s, u"```", open + 3);
        if (close < 0)
            break;
        spans.append({open, close + 3});
        from = close + 3;
    }
    return spans;
}

// Answers whether a range touches one of the fenced spans, for ranges asked in the order of
// their starts: spans that end before a range are passed once and never looked at again.
class SpanCursor {
public:
    explicit SpanCursor(const QList<Span>& spans) : _spans(spans) {}

    bool touches(qsizetype from, qsizetype to)
    {
        while (_next < _spans.size() && _spans[_next].end <= from)
            ++_next;
        return _next < _spans.size() && _spans[_next].start < to;
    }

private:
    const QList<Span>& _spans;
    qsizetype _next = 0;
};

struct TagMatch {
    qsizetype start; // where the match begins: the whitespace before the tag, or the tag itself
    qsizetype tag; // the number sign
    qsizetype end;
};

// "(?:^|\s)#([A-Za-z][A-Za-z0-9_\-/]*)" where ^ is the start of the whole text; each match is
// handed to `found` as it is met, so that a body dense with tags builds no list of them.
template<typename Found>
void forEachInlineTag(QStringView s, Found&& found)
{
    for (qsizetype i = s.indexOf(u'#'); i >= 0; i = s.indexOf(u'#', i + 1)) {
        if (i > 0 && !isWhitespace(s[i - 1]))
            continue;
        if (const qsizetype length = tagLengthAt(s, i)) {
            found(TagMatch{i > 0 ? i - 1 : i, i, i + length});
            i += length - 1;
        }
    }
}

struct ImageMatch {
    qsizetype start;
    qsizetype end;
    QStringView link;
};

// Where a character next occurs at or after a position, for positions asked in rising order: the
// last answer is kept, so the text is searched only once however often it is asked.
class NextOf {
public:
    NextOf(QStringView s, QChar c) : _s(s), _c(c) {}

    qsizetype from(qsizetype pos)
    {
        const bool known = pos >= _searchedFrom && (_at < 0 || _at >= pos);
        if (!known) {
            _searchedFrom = pos;
            _at = _s.indexOf(_c, pos);
        }
        return _at;
    }

private:
    QStringView _s;
    QChar _c;
    qsizetype _searchedFrom = std::numeric_limits<qsizetype>::max();
    qsizetype _at = -1;
};

// "!\[[^\]]*\]\(([^)]+)\)".
QList<ImageMatch> imageLinks(QStringView s)
{
    QList<ImageMatch> matches;
    NextOf nextBracket(s, u']');
    NextOf nextParen(s, u')');
    qsizetype i = ::text::find(s, u"![");
    while (i >= 0) {
        const qsizetype closeBracket = nextBracket.from(i + 2);
        if (closeBracket < 0)
            break;
        const bool opens = closeBracket + 1 < s.size() && s[closeBracket + 1] == u'(';
        const qsizetype closeParen = opens ? nextParen.from(closeBracket + 2) : -1;
        const bool found = closeParen > closeBracket + 2;
        if (found) {
            matches.append({i, closeParen + 1, s.mid(closeBracket + 2, closeParen - closeBracket - 2)});
            i = ::text::find(s, u"![", closeParen + 1);
        } else {
            i = ::text::find(s, u"![", i + 1);
        }
    }
    return matches;
}

// "^\s*#T(?:\s+#T)*\s*$": a line made only of tags separated by whitespace.
bool isTagOnlyLine(QStringView line)
{
    qsizetype i = 0;
    bool anyTag = false;
    while (true) {
        while (i < line.size() && isWhitespace(line[i]))
            ++i;
        if (i == line.size())
            return anyTag;
        const qsizetype length = tagLengthAt(line, i);
        if (length == 0)
            return false;
        i += length;
        if (i < line.size() && !isWhitespace(line[i]))
            return false;
        anyTag = true;
    }
}

// The text with the spans cut out, each one replaced by `mark` when given.
QString without(QStringView text, const QList<Span>& cuts, std::optional<QChar> mark = std::nullopt)
{
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    for (const Span& cut : cuts) {
        result.append(text.mid(kept, cut.start - kept));
        if (mark)
            result.append(*mark);
        kept = cut.end;
    }
    result.append(text.mid(kept));
    return result;
}

// A text that a series of steps cuts spans out of; it is copied only by a step that cuts.
class Edited {
public:
    explicit Edited(QStringView original) : _current(original) {}

    QStringView current() const { return _current; }

    void cut(const QList<Span>& cuts)
    {
        if (cuts.isEmpty())
            return;
        _owned = without(_current, cuts);
        _current = _owned;
    }

    // The text without the whitespace at its start.
    QString trimmedStart() const
    {
        const qsizetype lead = _current.size() - ::text::trimmedStart(_current).size();
        if (lead == 0 && !_owned.isNull())
            return _owned;
        return _current.mid(lead).toString();
    }

private:
    QString _owned;
    QStringView _current;
};

// Whether a number sign followed by an ASCII letter occurs: without one there is no tag.
bool mayHoldTags(QStringView s)
{
    for (qsizetype i = s.indexOf(u'#'); i >= 0; i = s.indexOf(u'#', i + 1)) {
        if (i + 1 < s.size() && isAsciiLetter(s[i + 1]))
            return true;
    }
    return false;
}

QList<Span> imageLinkSpans(QStringView text)
{
    QList<Span> cuts;
    for (const ImageMatch& m : imageLinks(text))
        appendCut(cuts, {m.start, m.end});
    return cuts;
}

// The lines made only of tags, with their line breaks; lines touching fenced code stay.
QList<Span> tagOnlyLineSpans(QStringView text)
{
    const QList<Span> spans = fencedSpans(text);
    SpanCursor fenced(spans);
    QList<Span> cuts;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end + 1;
        QStringView line = text.mid(start, end - start);
        if (line.endsWith(u'\n'))
            line.chop(line.endsWith(u"\r\n") ? 2 : 1);
        if (isTagOnlyLine(line) && !fenced.touches(start, end))
            appendCut(cuts, {start, end});
        start = end;
    }
    return cuts;
}

// Every inline tag outside fenced code, with the one whitespace character before it.
QList<Span> inlineTagSpans(QStringView text)
{
    const QList<Span> spans = fencedSpans(text);
    SpanCursor fenced(spans);
    QList<Span> cuts;
    forEachInlineTag(text, [&](const TagMatch& m) {
        if (!fenced.touches(m.start, m.end))
            appendCut(cuts, {m.start, m.end});
    });
    return cuts;
}

// Every run of three or more LF, but for its first two.
QList<Span> blankRunSpans(QStringView text)
{
    QList<Span> cuts;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i)) {
        qsizetype end = i + 1;
        while (end < text.size() && text[end] == u'\n')
            ++end;
        if (end - i >= 3)
            cuts.append({i + 2, end});
        i = end;
    }
    return cuts;
}

} // namespace

namespace note_format {

QStringList extractInlineTags(QStringView rawBody)
{
    QStringList tags;
    if (!mayHoldTags(rawBody))
        return tags;
    // Each code span leaves a backtick behind: a tag ends there, and none begins right after it, so
    // the text on the two sides of a span never joins into a tag that the note does not hold.
    const QString work = without(rawBody, fencedSpans(rawBody), u'`');
    // A body can repeat a tag thousands of times; each one is copied out once.
    QSet<QStringView> seen;
    forEachInlineTag(work, [&](const TagMatch& m) {
        const QStringView tag = QStringView(work).mid(m.tag + 1, m.end - m.tag - 1);
        if (!seen.contains(tag)) {
            seen.insert(tag);
            tags.append(tag.toString());
        }
    });
    return tags;
}

QStringList extractInlineImages(QStringView rawBody)
{
    QStringList links;
    QStringList found;
    for (const ImageMatch& m : imageLinks(rawBody))
        found.append(m.link.toString());
    ::text::appendUnique(links, found);
    return links;
}

QString stripInlineTagsAndImages(QStringView rawBody)
{
    Edited body(rawBody);
    body.cut(imageLinkSpans(body.current()));
    if (mayHoldTags(body.current())) {
        body.cut(tagOnlyLineSpans(body.current()));
        body.cut(inlineTagSpans(body.current()));
    }
    body.cut(blankRunSpans(body.current()));
    return body.trimmedStart();
}

} // namespace note_format
