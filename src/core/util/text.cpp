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

qsizetype find(QStringView s, QStringView needle, qsizetype from)
{
    const QChar first = needle.front();
    const QStringView rest = needle.mid(1);
    for (qsizetype i = s.indexOf(first, from); i >= 0; i = s.indexOf(first, i + 1)) {
        if (s.mid(i + 1).startsWith(rest))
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
