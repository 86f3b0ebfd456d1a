#include "simple_yaml.h"

#include "models/scalar_schema.h"
#include "util/text.h"

namespace {

using Value = FrontMatter::Value;

bool isKeyChar(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimmedEnd(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// A character that gives a plain scalar another meaning when it comes first.
bool isIndicator(QChar c)
{
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    return indicators.contains(c);
}

bool isSafePlain(QStringView s, bool inFlow)
{
    if (s.isEmpty() || isIndicator(s.front()) || s.endsWith(u':'))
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

// A double-quoted text starting at s[i] that uses no escapes but \\ and \"; none otherwise.
// On success i stands after the closing quote.
std::optional<QString> quoted(QStringView s, qsizetype& i)
{
    QString out;
    for (++i; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            ++i;
            return out;
        }
        if (c == u'\\') {
            if (i + 1 >= s.size() || (s[i + 1] != u'\\' && s[i + 1] != u'"'))
                return std::nullopt;
            out.append(s[++i]);
            continue;
        }
        out.append(c);
    }
    return std::nullopt;
}

void skipBlanks(QStringView s, qsizetype& i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
}

std::optional<QString> flowItem(QStringView s, qsizetype& i, bool& isQuoted)
{
    isQuoted = s[i] == u'"';
    if (isQuoted)
        return quoted(s, i);
    const qsizetype start = i;
    while (i < s.size() && s[i] != u',' && s[i] != u']')
        ++i;
    const QStringView item = trimmedEnd(s.mid(start, i - start));
    if (!isSafePlain(item, true))
        return std::nullopt;
    return item.toString();
}

std::optional<Value> flowList(QStringView s)
{
    Value list{.kind = Value::Kind::sequence};
    qsizetype i = 1;
    skipBlanks(s, i);
    if (i < s.size() && s[i] == u']')
        return i + 1 == s.size() ? std::optional(list) : std::nullopt;
    while (i < s.size()) {
        bool isQuoted = false;
        const std::optional<QString> item = flowItem(s, i, isQuoted);
        if (!item)
            return std::nullopt;
        const Value resolved = isQuoted ? quotedValue(*item) : resolvedPlain(*item);
        if (resolved.text && !resolved.text->isEmpty())
            list.items.append(*resolved.text);
        skipBlanks(s, i);
        if (i >= s.size())
            return std::nullopt;
        if (s[i] == u']')
            return i + 1 == s.size() ? std::optional(list) : std::nullopt;
        if (s[i] != u',')
            return std::nullopt;
        ++i;
        skipBlanks(s, i);
    }
    return std::nullopt;
}

std::optional<Value> value(QStringView s)
{
    if (s.isEmpty())
        return Value{};
    if (s.front() == u'[')
        return s.back() == u']' ? flowList(s) : std::nullopt;
    if (s.front() == u'"') {
        qsizetype i = 0;
        const std::optional<QString> text = quoted(s, i);
        return text && i == s.size() ? std::optional(quotedValue(*text)) : std::nullopt;
    }
    if (!isSafePlain(s, false))
        return std::nullopt;
    return resolvedPlain(s.toString());
}

} // namespace

std::optional<QHash<QString, Value>> readSimpleYaml(QStringView yaml)
{
    QHash<QString, Value> values;
    for (QStringView line : text::lines(yaml)) {
        qsizetype colon = 0;
        while (colon < line.size() && isKeyChar(line[colon]))
            ++colon;
        if (colon == 0 || colon >= line.size() || line[colon] != u':')
            return std::nullopt;
        if (colon + 1 < line.size() && !isBlank(line[colon + 1]))
            return std::nullopt;
        const QString key = line.left(colon).toString();
        // YAML reads these keys as null rather than as text; the full reader decides what they mean.
        if (key == u"null" || key == u"Null" || key == u"NULL")
            return std::nullopt;
        QStringView rest = line.mid(colon + 1);
        qsizetype start = 0;
        skipBlanks(rest, start);
        const std::optional<Value> parsed = value(trimmedEnd(rest.mid(start)));
        if (!parsed || values.contains(key))
            return std::nullopt;
        values.insert(key, *parsed);
    }
    return values.isEmpty() ? std::nullopt : std::optional(values);
}
