#include "text.h"

#include <QSet>

namespace text {

bool isSpace(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

QStringView trimmedStart(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return s.mid(i);
}

QStringView trimmed(QStringView s)
{
    s = trimmedStart(s);
    qsizetype end = s.size();
    while (end > 0 && isSpace(s[end - 1]))
        --end;
    return s.left(end);
}

QString cut(QStringView s, qsizetype max) { return s.left(max).toString(); }

namespace {

// The Latin-1 letters (A–Z, À–Þ but ×) lower-case by adding 32; every other character below
// U+0100 is its own lower case.
char16_t lowerLatin1(char16_t c)
{
    const bool upper = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? char16_t(c + 32) : c;
}

// The one character whose full lower-case mapping is longer than the character: İ gives i and a
// combining dot above. Every other character maps as its simple lower case.
constexpr char32_t capitalIWithDot = 0x130;

} // namespace

QString toLower(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    qsizetype written = 0;
    const char16_t* from = s.utf16();
    const qsizetype size = s.size();
    qsizetype i = 0;
    // Keeps a unit of room for every unit of input not yet read, so the Latin-1 path writes freely.
    const auto put = [&](char32_t c) {
        const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
        if (written + units + (size - i - 1) > out.size()) {
            out.resize(written + units + (size - i));
            to = reinterpret_cast<char16_t*>(out.data());
        }
        if (units == 2) {
            to[written++] = QChar::highSurrogate(c);
            to[written++] = QChar::lowSurrogate(c);
        } else {
            to[written++] = char16_t(c);
        }
    };
    for (; i < size; ++i) {
        const char16_t c = from[i];
        if (c < 0x100) {
            to[written++] = lowerLatin1(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(from[i + 1]))
            code = QChar::surrogateToUcs4(c, from[++i]);
        if (code == capitalIWithDot) {
            put(u'i');
            put(0x307);
        } else {
            put(QChar::toLower(code));
        }
    }
    out.resize(written);
    return out;
}

std::optional<QByteArray> toLowerLatin1(QStringView s)
{
    // Blocks of a fixed size, checked and converted without a branch, so the compiler can do
    // each block in a few vector instructions.
    constexpr qsizetype block = 32;
    QByteArray out(s.size(), Qt::Uninitialized);
    char* to = out.data();
    const char16_t* from = s.utf16();
    const qsizetype size = s.size();
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        char16_t high = 0;
        for (qsizetype k = 0; k < block; ++k)
            high |= from[i + k] & 0xFF00;
        if (high != 0)
            return std::nullopt;
        for (qsizetype k = 0; k < block; ++k)
            to[i + k] = char(lowerLatin1(from[i + k]));
    }
    for (; i < size; ++i) {
        if (from[i] >= 0x100)
            return std::nullopt;
        to[i] = char(lowerLatin1(from[i]));
    }
    return out;
}

qsizetype find(QStringView s, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return from <= s.size() ? from : -1;
    const char16_t* hay = s.utf16();
    const char16_t* want = needle.utf16();
    const qsizetype last = s.size() - n;
    for (qsizetype i = s.indexOf(needle.front(), from); i >= 0 && i <= last; i = s.indexOf(needle.front(), i + 1)) {
        qsizetype k = 1;
        while (k < n && hay[i + k] == want[k])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

void Lines::iterator::findEnd()
{
    if (_start < 0)
        return;
    _end = _s.indexOf(u'\n', _start);
    if (_end < 0)
        _end = _s.size();
}

QStringView Lines::iterator::operator*() const
{
    qsizetype end = _end;
    if (end < _s.size() && end > _start && _s[end - 1] == u'\r')
        --end;
    return _s.mid(_start, end - _start);
}

Lines::iterator& Lines::iterator::operator++()
{
    _start = _end < _s.size() ? _end + 1 : -1;
    findEnd();
    return *this;
}

void appendUnique(QStringList& list, const QStringList& items)
{
    // Most lists are a handful of tags: a set pays off only for long ones.
    constexpr qsizetype setFrom = 32;
    if (list.size() + items.size() < setFrom) {
        for (const QString& item : items) {
            if (!item.isEmpty() && !list.contains(item))
                list.append(item);
        }
        return;
    }
    QSet<QString> seen(list.cbegin(), list.cend());
    for (const QString& item : items) {
        if (item.isEmpty() || seen.contains(item))
            continue;
        seen.insert(item);
        list.append(item);
    }
}

} // namespace text
