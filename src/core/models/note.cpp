// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "note.h"

#include "models/front_matter.h"
#include "models/scalar_schema.h"
#include "util/files.h"
#include "util/text.h"

#include <QRegularExpression>

#include <cstring>

namespace {

constexpr qsizetype titleFromBodyMax = 120;
constexpr qsizetype previewMax = 160;

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Characters that YAML does not allow raw, or that some readers take for line breaks or drop.
bool needsEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || u == 0xFEFF || u == 0xFFFE || u == 0xFFFF;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Whether a YAML reader gives back exactly this text when it stands bare, both as a mapping value
// and as an element of a flow list. Tabs inside are fine; other control characters are not.
bool isSafeBare(const QString& text)
{
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    static const QString quoteAnywhere = QStringLiteral(":#\"[]{},");
    if (text.isEmpty() || indicators.contains(text.front()) || isBlank(text.front()) || isBlank(text.back()))
        return false;
    const bool special = std::any_of(text.cbegin(), text.cend(),
                                     [](QChar c) { return quoteAnywhere.contains(c) || (needsEscape(c) && c != u'\t'); });
    return !special && isPlainText(text);
}

QString hexEscape(char16_t u)
{
    const bool small = u < 0x100;
    const QString digits = QString::number(u, 16).toUpper().rightJustified(small ? 2 : 4, u'0');
    return (small ? QStringLiteral("\\x") : QStringLiteral("\\u")) + digits;
}

void appendEscaped(QString& out, QChar c)
{
    switch (c.unicode()) {
    case u'\\': out += QStringLiteral("\\\\"); return;
    case u'"': out += QStringLiteral("\\\""); return;
    case u'\n': out += QStringLiteral("\\n"); return;
    case u'\t': out += QStringLiteral("\\t"); return;
    case u'\r': out += QStringLiteral("\\r"); return;
    default: out += needsEscape(c) ? hexEscape(c.unicode()) : QString(c);
    }
}

QString doubleQuoted(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    for (QChar c : text)
        appendEscaped(quoted, c);
    quoted += u'"';
    return quoted;
}

// yaml-cpp refuses a question mark inside an element of a flow list even where YAML allows it
// ("[a?b]"), as an image link with a query gives one: such an element is quoted.
QString flowItem(const QString& item) { return item.contains(u'?') ? doubleQuoted(item) : note_format::yamlEscape(item); }

QString yamlList(const QStringList& items)
{
    QStringList escaped;
    escaped.reserve(items.size());
    for (const QString& item : items)
        escaped.append(flowItem(item));
    return QLatin1Char('[') + escaped.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Texts and lists that share their data are equal without reading it.
template<typename Shared>
bool same(const Shared& a, const Shared& b)
{
    return a.isSharedWith(b) || a == b;
}

// Whether reading leaves a body as it stands in the file but for the blanks at its start: it holds
// no image link, no number sign before an ASCII letter (so no inline tag) and no run of three line
// feeds.
bool readsAsItIs(QByteArrayView body)
{
    const auto holds = [body](QByteArrayView part) {
        return memmem(body.data(), size_t(body.size()), part.data(), size_t(part.size())) != nullptr;
    };
    if (holds("![") || holds("\n\n\n"))
        return false;
    for (qsizetype i = body.indexOf('#'); i >= 0 && i + 1 < body.size(); i = body.indexOf('#', i + 1)) {
        const char next = body[i + 1];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'))
            return false;
    }
    return true;
}

// The Latin-1 text without its blanks at the start, as text::trimmedStart cuts them.
void trimStart(QByteArray& latin1)
{
    qsizetype lead = 0;
    while (lead < latin1.size() && text::isSpace(QLatin1Char(latin1[lead])))
        ++lead;
    latin1.remove(0, lead);
}

// The first line with more than blanks that is no "---" rule, trimmed and cut for a note card.
QString previewOf(QStringView body)
{
    for (QStringView line : text::lines(body)) {
        line = text::trimmed(line);
        if (line.isEmpty() || line.startsWith(u"---"))
            continue;
        if (line.size() <= previewMax)
            return line.toString();
        return text::cut(line, previewMax) + QChar(0x2026);
    }
    return {};
}

// The same line of a body held in Latin-1, found in its bytes: only the line is made a string.
QString previewOf(QLatin1StringView body)
{
    const auto blank = [](QLatin1Char c) { return text::isSpace(c); };
    for (qsizetype start = 0; start <= body.size();) {
        qsizetype end = body.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? body.size() : end;
        QLatin1StringView line = body.sliced(start, end - start);
        start = end + 1;
        while (!line.isEmpty() && blank(line.front()))
            line = line.sliced(1);
        while (!line.isEmpty() && blank(line.back()))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1StringView("---")))
            continue;
        if (line.size() <= previewMax)
            return QString(line);
        return QString(line.first(previewMax)) + QChar(0x2026);
    }
    return {};
}

} // namespace

namespace note_format {

QString yamlEscape(const QString& text) { return isSafeBare(text) ? text : doubleQuoted(text); }

std::optional<Timestamp> _parseDate(const std::optional<QString>& value)
{
    return value ? Timestamp::parse(*value) : std::nullopt;
}

std::optional<QString> _firstLineAsTitle(QStringView body)
{
    static const QRegularExpression headingMarks(QStringLiteral("^#+\\s*"), QRegularExpression::UseUnicodePropertiesOption);
    for (QStringView line : text::lines(body)) {
        line = text::trimmed(line);
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#'))
            line = line.mid(headingMarks.match(line).capturedLength());
        if (line.isEmpty())
            continue;
        return text::cut(line, titleFromBodyMax);
    }
    return std::nullopt;
}

QString _idFromPath(QStringView path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QStringView name = path.mid(cut + 1);
    if (name.endsWith(u".md"))
        name.chop(3);
    return name.toString();
}

} // namespace note_format

using namespace note_format;

QString Note::toFileString() const
{
    QString out;
    out.reserve(_body.size() + 256);
    out += QStringLiteral("---\n");
    out += QStringLiteral("id: ") + yamlEscape(id) + u'\n';
    out += QStringLiteral("title: ") + yamlEscape(title) + u'\n';
    out += QStringLiteral("tags: ") + yamlList(tags) + u'\n';
    out += QStringLiteral("attachments: ") + yamlList(attachments) + u'\n';
    out += QStringLiteral("favorite: ") + boolText(favorite) + u'\n';
    out += QStringLiteral("trashed: ") + boolText(trashed) + u'\n';
    if (trashedAt)
        out += QStringLiteral("trashedAt: ") + trashedAt->toString() + u'\n';
    out += QStringLiteral("created: ") + createdAt.toString() + u'\n';
    out += QStringLiteral("modified: ") + modifiedAt.toString() + u'\n';
    if (!conflictOf.isEmpty())
        out += QStringLiteral("conflictOf: ") + yamlEscape(conflictOf) + u'\n';
    out += QStringLiteral("---\n\n");
    _body.appendTo(out);
    return out;
}

Note Note::fromFileString(const QString& text, const QString& path) { return fromFileString(text, path, Timestamp::now()); }

Note Note::fromFileString(const QString& text, const QString& path, Timestamp now)
{
    const FrontMatter::Split split = FrontMatter::split(text);
    const FrontMatter front = split.yaml ? FrontMatter::parse(*split.yaml) : FrontMatter();
    const QStringView rawBody = split.body;

    Note note = fromFrontMatter(front, path, now);
    const QString body = stripInlineTagsAndImages(rawBody);
    note.setBody(body);
    text::appendUnique(note.tags, extractInlineTags(rawBody));
    text::appendUnique(note.attachments, extractInlineImages(rawBody));
    if (!front.text(QStringLiteral("title")))
        note.title = _firstLineAsTitle(body).value_or(untitledTitle());
    return note;
}

std::optional<Note> Note::fromPlainFileBytes(QByteArrayView bytes, const QString& path, Timestamp now)
{
    const FrontMatter::ByteSplit split = FrontMatter::splitBytes(bytes);
    // A byte-order mark opening the block would be dropped by decoding the block alone.
    if (!split.yaml || split.yaml->startsWith("\xEF\xBB\xBF") || !readsAsItIs(split.body))
        return std::nullopt;
    std::optional<QByteArray> body = text::latin1FromUtf8(split.body);
    const std::optional<QString> yaml = body ? files::decodeUtf8(split.yaml->toByteArray()) : std::nullopt;
    if (!yaml)
        return std::nullopt;
    const FrontMatter front = FrontMatter::parse(*yaml);
    if (!front.text(QStringLiteral("title")))
        return std::nullopt;
    Note note = fromFrontMatter(front, path, now);
    trimStart(*body);
    note.setBody(CompactText::fromLatin1(std::move(*body)));
    return note;
}

Note Note::fromFrontMatter(const FrontMatter& front, const QString& path, Timestamp now)
{
    Note note;
    text::appendUnique(note.tags, front.textList(QStringLiteral("tags")));
    text::appendUnique(note.attachments, front.textList(QStringLiteral("attachments")));
    const std::optional<QString> id = front.text(QStringLiteral("id"));
    note.id = id ? *id : _idFromPath(path);
    note.title = front.text(QStringLiteral("title")).value_or(QString());
    note.favorite = front.isTrue(QStringLiteral("favorite"));
    note.trashed = front.isTrue(QStringLiteral("trashed"));
    note.trashedAt = _parseDate(front.text(QStringLiteral("trashedAt")));
    note.createdAt = _parseDate(front.text(QStringLiteral("created"))).value_or(now);
    note.modifiedAt = _parseDate(front.text(QStringLiteral("modified"))).value_or(now);
    note.conflictOf = front.text(QStringLiteral("conflictOf")).value_or(QString());
    note.filePath = path;
    return note;
}

QString Note::preview() const { return _body.isLatin1() ? previewOf(_body.latin1()) : previewOf(_body.wide()); }

bool Note::sameValues(const Note& other) const
{
    return same(id, other.id) && same(title, other.title) && same(tags, other.tags) && same(attachments, other.attachments)
        && favorite == other.favorite && trashed == other.trashed && trashedAt == other.trashedAt && createdAt == other.createdAt
        && modifiedAt == other.modifiedAt && same(_body, other._body) && same(filePath, other.filePath)
        && same(conflictOf, other.conflictOf) && fileVersion == other.fileVersion;
}

void Note::prepareSearch() const
{
    lowerTitle();
    lowerTags();
}

void Note::adoptSearchForms(const Note& other)
{
    _lowerTitle = other._lowerTitle;
    _lowerTags = other._lowerTags;
}

QStringList Note::LowerList::operator()(const QStringList& values) const
{
    QStringList result;
    result.reserve(values.size());
    for (const QString& value : values)
        result.append(text::toLower(value));
    return result;
}

void Note::onBodyEdited(const QString& text)
{
    setBody(text);
    modifiedAt = Timestamp::now();
}
