// Inline markup in a note body: "#tags" and "![alt](link)" images, and the fenced code blocks
// that protect tags from being taken or removed.
#include "note.h"

#include "util/text.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& fencedCode()
{
    static const QRegularExpression re(QStringLiteral("```[\\s\\S]*?```"));
    return re;
}

const QRegularExpression& inlineTag()
{
    static const QRegularExpression re(QStringLiteral("(?:^|\\s)#([A-Za-z][A-Za-z0-9_\\-/]*)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& tagOnlyLine()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*#[A-Za-z][A-Za-z0-9_\\-/]*(?:\\s+#[A-Za-z][A-Za-z0-9_\\-/]*)*\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& imageLink()
{
    static const QRegularExpression re(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    return re;
}

struct Span {
    qsizetype start;
    qsizetype end;
    bool overlaps(qsizetype from, qsizetype to) const { return from < end && to > start; }
};

QList<Span> fencedSpans(const QString& text)
{
    QList<Span> spans;
    if (!text.contains(u"```"))
        return spans;
    auto it = fencedCode().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        spans.append({m.capturedStart(), m.capturedEnd()});
    }
    return spans;
}

bool insideAny(const QList<Span>& spans, qsizetype from, qsizetype to)
{
    return std::any_of(spans.cbegin(), spans.cend(), [&](const Span& s) { return s.overlaps(from, to); });
}

QString withoutImageLinks(const QString& text)
{
    if (!text.contains(u"!["))
        return text;
    QString result = text;
    result.remove(imageLink());
    return result;
}

// Drops the lines made only of tags, with their line breaks; lines touching fenced code stay.
QString withoutTagOnlyLines(const QString& text)
{
    const QList<Span> spans = fencedSpans(text);
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end + 1;
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.endsWith(u'\n'))
            line.chop(line.endsWith(u"\r\n") ? 2 : 1);
        const bool drop = tagOnlyLine().match(line).hasMatch() && !insideAny(spans, start, end);
        if (!drop)
            result.append(QStringView(text).mid(start, end - start));
        start = end;
    }
    return result;
}

QString withoutInlineTags(const QString& text)
{
    if (!text.contains(u'#'))
        return text;
    const QList<Span> spans = fencedSpans(text);
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    auto it = inlineTag().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (insideAny(spans, m.capturedStart(), m.capturedEnd()))
            continue;
        result.append(QStringView(text).mid(kept, m.capturedStart() - kept));
        kept = m.capturedEnd();
    }
    result.append(QStringView(text).mid(kept));
    return result;
}

QString collapseBlankRuns(const QString& text)
{
    if (!text.contains(u"\n\n\n"))
        return text;
    static const QRegularExpression runs(QStringLiteral("\n{3,}"));
    QString result = text;
    result.replace(runs, QStringLiteral("\n\n"));
    return result;
}

} // namespace

namespace note_format {

QStringList _extractInlineTags(const QString& rawBody)
{
    QStringList tags;
    if (!rawBody.contains(u'#'))
        return tags;
    QString work = rawBody;
    if (work.contains(u"```"))
        work.remove(fencedCode());
    QStringList found;
    auto it = inlineTag().globalMatch(work);
    while (it.hasNext())
        found.append(it.next().captured(1));
    text::appendUnique(tags, found);
    return tags;
}

QStringList _extractInlineImages(const QString& rawBody)
{
    QStringList links;
    if (!rawBody.contains(u"!["))
        return links;
    QStringList found;
    auto it = imageLink().globalMatch(rawBody);
    while (it.hasNext())
        found.append(it.next().captured(1));
    text::appendUnique(links, found);
    return links;
}

QString _stripInlineTagsAndImages(const QString& rawBody)
{
    QString body = withoutImageLinks(rawBody);
    if (body.contains(u'#'))
        body = withoutInlineTags(withoutTagOnlyLines(body));
    return text::trimmedStart(collapseBlankRuns(body)).toString();
}

} // namespace note_format
