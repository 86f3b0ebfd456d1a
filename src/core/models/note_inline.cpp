// Inline markup in a note body: "#tags" and "![alt](link)" images, and the fenced code blocks
// that protect tags from being taken or removed. Every body of the data folder passes through
// here at start-up, so the patterns are matched by small scanners; each one names the pattern it
// matches, with the same leftmost, non-overlapping semantics as a global regular-expression scan.
#include "note.h"

#include "util/text.h"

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

bool touchesSpan(const QList<Span>& spans, qsizetype from, qsizetype to)
{
    return std::any_of(spans.cbegin(), spans.cend(), [&](const Span& s) { return from < s.end && to > s.start; });
}

struct TagMatch {
    qsizetype start; // where the match begins: the whitespace before the tag, or the tag itself
    qsizetype tag; // the number sign
    qsizetype end;
};

// "(?:^|\s)#([A-Za-z][A-Za-z0-9_\-/]*)" where ^ is the start of the whole text.
QList<TagMatch> inlineTags(QStringView s)
{
    QList<TagMatch> matches;
    for (qsizetype i = s.indexOf(u'#'); i >= 0; i = s.indexOf(u'#', i + 1)) {
        if (i > 0 && !isWhitespace(s[i - 1]))
            continue;
        if (const qsizetype length = tagLengthAt(s, i)) {
            matches.append({i > 0 ? i - 1 : i, i, i + length});
            i += length - 1;
        }
    }
    return matches;
}

struct ImageMatch {
    qsizetype start;
    qsizetype end;
    QStringView link;
};

// "!\[[^\]]*\]\(([^)]+)\)".
QList<ImageMatch> imageLinks(QStringView s)
{
    QList<ImageMatch> matches;
    qsizetype i = ::text::find(s, u"![");
    while (i >= 0) {
        const qsizetype closeBracket = s.indexOf(u']', i + 2);
        if (closeBracket < 0)
            break;
        const qsizetype closeParen = s.indexOf(u')', closeBracket + 2);
        const bool found = closeBracket + 1 < s.size() && s[closeBracket + 1] == u'(' && closeParen > closeBracket + 2;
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

QString without(const QString& text, const QList<Span>& cuts)
{
    if (cuts.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    for (const Span& cut : cuts) {
        result.append(QStringView(text).mid(kept, cut.start - kept));
        kept = cut.end;
    }
    result.append(QStringView(text).mid(kept));
    return result;
}

// Drops the lines made only of tags, with their line breaks; lines touching fenced code stay.
QString withoutImageLinks(const QString& text)
{
    QList<Span> cuts;
    for (const ImageMatch& m : imageLinks(text))
        cuts.append({m.start, m.end});
    return without(text, cuts);
}

QString withoutTagOnlyLines(const QString& text)
{
    const QList<Span> spans = fencedSpans(text);
    QList<Span> cuts;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end + 1;
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.endsWith(u'\n'))
            line.chop(line.endsWith(u"\r\n") ? 2 : 1);
        if (isTagOnlyLine(line) && !touchesSpan(spans, start, end))
            cuts.append({start, end});
        start = end;
    }
    return without(text, cuts);
}

// Removes every inline tag outside fenced code, with the one whitespace character before it.
QString withoutInlineTags(const QString& text)
{
    const QList<Span> spans = fencedSpans(text);
    QList<Span> cuts;
    for (const TagMatch& m : inlineTags(text)) {
        if (!touchesSpan(spans, m.start, m.end))
            cuts.append({m.start, m.end});
    }
    return without(text, cuts);
}

// Every run of three or more LF becomes exactly two.
QString collapseBlankRuns(const QString& text)
{
    QList<Span> cuts;
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run = text[i] == u'\n' ? run + 1 : 0;
        if (run == 3)
            cuts.append({i, i + 1});
        else if (run > 3)
            cuts.back().end = i + 1;
    }
    return without(text, cuts);
}

QString withoutFencedCode(const QString& text) { return without(text, fencedSpans(text)); }

} // namespace

namespace note_format {

QStringList _extractInlineTags(const QString& rawBody)
{
    QStringList tags;
    if (!rawBody.contains(u'#'))
        return tags;
    const QString work = withoutFencedCode(rawBody);
    QStringList found;
    for (const TagMatch& m : inlineTags(work))
        found.append(work.mid(m.tag + 1, m.end - m.tag - 1));
    ::text::appendUnique(tags, found);
    return tags;
}

QStringList _extractInlineImages(const QString& rawBody)
{
    QStringList links;
    QStringList found;
    for (const ImageMatch& m : imageLinks(rawBody))
        found.append(m.link.toString());
    ::text::appendUnique(links, found);
    return links;
}

QString _stripInlineTagsAndImages(const QString& rawBody)
{
    QString body = withoutImageLinks(rawBody);
    if (body.contains(u'#'))
        body = withoutInlineTags(withoutTagOnlyLines(body));
    body = collapseBlankRuns(body);
    const qsizetype lead = body.size() - ::text::trimmedStart(body).size();
    return lead == 0 ? body : body.mid(lead);
}

} // namespace note_format
