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

QString toLower(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            to[written++] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            ++i;
            continue;
        }
        // Outside ASCII the full mapping may change the length (İ gives two units).
        const qsizetype start = i;
        while (i < s.size() && s[i].unicode() >= 0x80)
            ++i;
        const QString lowered = s.mid(start, i - start).toString().toLower();
        if (written + lowered.size() + (s.size() - i) > out.size()) {
            out.resize(written);
            out.append(lowered);
            out.append(toLower(s.mid(i)));
            return out;
        }
        std::copy(lowered.utf16(), lowered.utf16() + lowered.size(), to + written);
        written += lowered.size();
    }
    out.resize(written);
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
    QSet<QString> seen(list.cbegin(), list.cend());
    for (const QString& item : items) {
        if (item.isEmpty() || seen.contains(item))
            continue;
        seen.insert(item);
        list.append(item);
    }
}

} // namespace text
