// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "simple_yaml.h"

#include "models/scalar_schema.h"
#include "util/text.h"

namespace {

using Value = FrontMatter::Value;

bool isKeyStart(QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_'); }
bool isKeyChar(QChar c) { return isKeyStart(c) || c == u'-'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The characters besides LF that a YAML reader may take for line breaks.
bool isOtherBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Keys that YAML reads as null rather than as text.
bool isNullKey(QStringView key) { return key == u"null" || key == u"Null" || key == u"NULL"; }

QStringView trimmedEnd(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

qsizetype skipBlanks(QStringView s, qsizetype i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

// Whether nothing but blanks and a comment stands at s[i] and after.
bool onlyCommentFollows(QStringView s, qsizetype i)
{
    const qsizetype next = skipBlanks(s, i);
    return next == s.size() || (s[next] == u'#' && next > i);
}

// A plain scalar without the comment that may end its line.
QStringView withoutComment(QStringView s)
{
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == u'#' && isBlank(s[i - 1]))
            return s.left(i);
    }
    return s;
}

// A character that gives a plain scalar another meaning when it comes first.
bool isIndicator(QChar c)
{
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    return indicators.contains(c);
}

// Whether a YAML reader takes s, standing bare, for exactly this text. Outside flow lists a
// hyphen may lead when no blank follows it (as in "-5").
bool isSafePlain(QStringView s, bool inFlow)
{
    if (s.isEmpty() || s.endsWith(u':'))
        return false;
    const bool hyphenLed = !inFlow && s.front() == u'-' && s.size() > 1 && !isBlank(s[1]);
    if (isIndicator(s.front()) && !hyphenLed)
        return false;
    if (text::has(s, u" #") || text::has(s, u"\t#") || text::has(s, u": ") || text::has(s, u":\t"))
        return false;
    if (inFlow) {
        // yaml-cpp takes a "?" inside a flow item for a key indicator and refuses the list.
        static const QString flowSpecial = QStringLiteral(":[]{}\"'?");
        return std::none_of(s.cbegin(), s.cend(), [](QChar c) { return flowSpecial.contains(c); });
    }
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The code of a \x, \u or \U escape whose letter stands at s[i]; none for a malformed one, and for
// control characters and surrogates, which are left to the full parser. i ends on the last digit.
std::optional<char32_t> hexEscape(QStringView s, qsizetype& i, int digits)
{
    if (i + digits >= s.size())
        return std::nullopt;
    char32_t code = 0;
    for (int k = 1; k <= digits; ++k) {
        const int digit = hexDigit(s[i + k]);
        if (digit < 0)
            return std::nullopt;
        code = code * 16 + char32_t(digit);
    }
    i += digits;
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (control || surrogate || code > 0x10FFFF)
        return std::nullopt;
    return code;
}

// The character the escape at s[i] (the one after the backslash) stands for; none for escapes left
// to the full parser. i ends on the escape's last character.
std::optional<char32_t> escapeAt(QStringView s, qsizetype& i)
{
    switch (s[i].unicode()) {
    case u'\\': return U'\\';
    case u'"': return U'"';
    case u'n': return U'\n';
    case u't': return U'\t';
    case u'r': return U'\r';
    case u'x': return hexEscape(s, i, 2);
    case u'u': return hexEscape(s, i, 4);
    case u'U': return hexEscape(s, i, 8);
    default: return std::nullopt;
    }
}

// A double-quoted text starting at s[i], on one line; on success i stands after the closing quote.
std::optional<QString> doubleQuoted(QStringView s, qsizetype& i)
{
    QString out;
    for (++i; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            ++i;
            return out;
        }
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        if (++i >= s.size())
            return std::nullopt;
        const std::optional<char32_t> code = escapeAt(s, i);
        if (!code)
            return std::nullopt;
        out.append(QStringView(QChar::fromUcs4(*code)));
    }
    return std::nullopt;
}

// A single-quoted text starting at s[i], on one line, where '' stands for one quote; on success i
// stands after the closing quote.
std::optional<QString> singleQuoted(QStringView s, qsizetype& i)
{
    QString out;
    for (++i; i < s.size(); ++i) {
        if (s[i] != u'\'') {
            out.append(s[i]);
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == u'\'') {
            out.append(u'\'');
            ++i;
            continue;
        }
        ++i;
        return out;
    }
    return std::nullopt;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

std::optional<QString> quoted(QStringView s, qsizetype& i) { return s[i] == u'"' ? doubleQuoted(s, i) : singleQuoted(s, i); }

// One element of a flow list at s[i]; on success i stands after it.
std::optional<Value> flowItem(QStringView s, qsizetype& i)
{
    if (isQuote(s[i])) {
        const std::optional<QString> text = quoted(s, i);
        return text ? std::optional(quotedValue(*text)) : std::nullopt;
    }
    const qsizetype start = i;
    while (i < s.size() && s[i] != u',' && s[i] != u']')
        ++i;
    const QStringView item = trimmedEnd(s.mid(start, i - start));
    if (!isSafePlain(item, true))
        return std::nullopt;
    return resolvedPlain(item.toString());
}

// A flow list "[a, b]" at s[i], on one line; on success i stands after the closing bracket.
std::optional<Value> flowList(QStringView s, qsizetype& i)
{
    Value list{.kind = Value::Kind::sequence};
    i = skipBlanks(s, i + 1);
    if (i < s.size() && s[i] == u']') {
        ++i;
        return list;
    }
    while (i < s.size()) {
        const std::optional<Value> item = flowItem(s, i);
        if (!item)
            return std::nullopt;
        if (item->text && !item->text->isEmpty())
            list.items.append(*item->text);
        i = skipBlanks(s, i);
        if (i >= s.size())
            return std::nullopt;
        if (s[i] == u']') {
            ++i;
            return list;
        }
        if (s[i] != u',')
            return std::nullopt;
        i = skipBlanks(s, i + 1);
    }
    return std::nullopt;
}

// A scalar that fills the rest of its line, as a mapping value or a block list's item; s starts at
// its first character that is not blank.
std::optional<Value> blockScalar(QStringView s)
{
    if (s.isEmpty() || s.front() == u'#')
        return Value{};
    if (isQuote(s.front())) {
        qsizetype i = 0;
        const std::optional<QString> text = quoted(s, i);
        return text && onlyCommentFollows(s, i) ? std::optional(quotedValue(*text)) : std::nullopt;
    }
    const QStringView plain = trimmedEnd(withoutComment(s));
    if (!isSafePlain(plain, false))
        return std::nullopt;
    return resolvedPlain(plain.toString());
}

std::optional<Value> mappingValue(QStringView s)
{
    if (s.isEmpty() || s.front() != u'[')
        return blockScalar(s);
    qsizetype i = 0;
    const std::optional<Value> list = flowList(s, i);
    return list && onlyCommentFollows(s, i) ? list : std::nullopt;
}

// Reads a block line by line. A key without a value stays open for the "- item" lines of a block
// list, which all stand at one indentation (that of the key or deeper).
class BlockReader {
public:
    bool readLine(QStringView line);
    QHash<QString, Value> values;

private:
    bool _keyLine(QStringView line);
    bool _itemLine(QStringView item, qsizetype indent);

    QString _openKey;
    qsizetype _itemIndent = -1;
};

bool BlockReader::readLine(QStringView line)
{
    if (std::any_of(line.cbegin(), line.cend(), isOtherBreak))
        return false;
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ')
        ++indent;
    const QStringView rest = line.mid(indent);
    // A tab where the indentation ends is declined even on a line with nothing after it.
    if (rest.startsWith(u'\t'))
        return false;
    const qsizetype first = skipBlanks(rest, 0);
    if (first == rest.size() || rest[first] == u'#')
        return true;
    if (rest.front() == u'-' && (rest.size() == 1 || rest[1] == u' '))
        return _itemLine(rest.mid(1), indent);
    return indent == 0 && _keyLine(rest);
}

bool BlockReader::_keyLine(QStringView line)
{
    if (!isKeyStart(line.front()))
        return false;
    qsizetype colon = 1;
    while (colon < line.size() && isKeyChar(line[colon]))
        ++colon;
    if (colon >= line.size() || line[colon] != u':' || (colon + 1 < line.size() && !isBlank(line[colon + 1])))
        return false;
    const QString key = line.left(colon).toString();
    if (values.contains(key) || isNullKey(key))
        return false;
    const QStringView written = line.mid(skipBlanks(line, colon + 1));
    const std::optional<Value> value = mappingValue(written);
    if (!value)
        return false;
    values.insert(key, *value);
    // Only a key with nothing written after it takes the "- item" lines below; after a written
    // null ("~", "null") they would continue that scalar.
    _openKey = written.isEmpty() || written.front() == u'#' ? key : QString();
    _itemIndent = -1;
    return true;
}

bool BlockReader::_itemLine(QStringView item, qsizetype indent)
{
    if (_openKey.isNull())
        return false;
    if (_itemIndent < 0) {
        _itemIndent = indent;
        values.insert(_openKey, Value{.kind = Value::Kind::sequence});
    } else if (indent != _itemIndent) {
        return false;
    }
    const std::optional<Value> element = blockScalar(item.mid(skipBlanks(item, 0)));
    if (!element)
        return false;
    if (element->text && !element->text->isEmpty())
        values[_openKey].items.append(*element->text);
    return true;
}

} // namespace

std::optional<QHash<QString, Value>> readSimpleYaml(QStringView yaml)
{
    BlockReader reader;
    for (QStringView line : text::lines(yaml)) {
        if (!reader.readLine(line))
            return std::nullopt;
    }
    return std::move(reader.values);
}
