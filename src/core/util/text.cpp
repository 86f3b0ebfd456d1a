// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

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

QString cut(QStringView s, qsizetype max)
{
    // Half a surrogate pair is no character: it would be written as a replacement character.
    if (max > 0 && max < s.size() && s[max - 1].isHighSurrogate())
        --max;
    return s.left(max).toString();
}

namespace {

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

qsizetype toLowerLatin1Into(QStringView s, char beyond, char* to)
{
    // Blocks of a fixed size, checked and converted without a branch, so the compiler can do
    // each block in a few vector instructions; a block with a character beyond Latin-1 is done
    // one character at a time.
    constexpr qsizetype block = 32;
    const char16_t* from = s.utf16();
    const qsizetype size = s.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) {
        char16_t high = 0;
        if (i + block <= size) {
            for (qsizetype k = 0; k < block; ++k)
                high |= from[i + k] & 0xFF00;
        }
        if (i + block <= size && high == 0) {
            char* out = to + written;
            for (qsizetype k = 0; k < block; ++k)
                out[k] = char(lowerLatin1(from[i + k]));
            written += block;
            i += block;
            continue;
        }
        const qsizetype blockEnd = std::min(size, i + block);
        while (i < blockEnd) {
            const char16_t c = from[i++];
            if (c < 0x100) {
                to[written++] = char(lowerLatin1(c));
                continue;
            }
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(from[i]))
                code = QChar::surrogateToUcs4(c, from[i++]);
            if (code == capitalIWithDot) {
                to[written++] = 'i';
                to[written++] = beyond;
                continue;
            }
            const char32_t lower = QChar::toLower(code);
            to[written++] = lower < 0x100 ? char(lower) : beyond;
            if (QChar::requiresSurrogates(lower))
                to[written++] = beyond;
        }
    }
    return written;
}

namespace {

bool isContinuation(uchar b) { return (b & 0xC0) == 0x80; }

// The code point of the strict UTF-8 sequence at p (n bytes left, the first not ASCII) and its
// length; a length of 0 for a sequence that is not well-formed.
std::pair<char32_t, int> decodeUtf8At(const uchar* p, qsizetype n)
{
    const uchar b = p[0];
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || n < length || p[1] < low || p[1] > high)
        return {0, 0};
    char32_t code = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(p[k]))
            return {0, 0};
        code = (code << 6) | (p[k] & 0x3F);
    }
    return {code, length};
}

int encodeUtf8(char32_t c, char* to)
{
    if (c < 0x80) {
        to[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        to[0] = char(0xC0 | (c >> 6));
        to[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        to[0] = char(0xE0 | (c >> 12));
        to[1] = char(0x80 | ((c >> 6) & 0x3F));
        to[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    to[0] = char(0xF0 | (c >> 18));
    to[1] = char(0x80 | ((c >> 12) & 0x3F));
    to[2] = char(0x80 | ((c >> 6) & 0x3F));
    to[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The two characters beyond ASCII whose lower case starts with an ASCII letter, in UTF-8.
constexpr QByteArrayView kelvinSignUtf8("\xE2\x84\xAA");
constexpr QByteArrayView capitalIWithDotUtf8("\xC4\xB0");

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

qsizetype findByte(QByteArrayView bytes, char c, qsizetype from)
{
    const void* at = std::memchr(bytes.data() + from, c, size_t(bytes.size() - from));
    return at ? static_cast<const char*>(at) - bytes.data() : -1;
}

bool holds(QByteArrayView bytes, QByteArrayView part)
{
    return memmem(bytes.data(), size_t(bytes.size()), part.data(), size_t(part.size())) != nullptr;
}

// An ASCII text in lower case, looked for in bytes where an ASCII letter may stand in either case:
// the system's vectorised byte search finds each place where its first character stands in one
// case or the other, and only there is the rest compared.
class AsciiFolded {
public:
    explicit AsciiFolded(QByteArrayView key) : _key(key) {}

    bool occursIn(QByteArrayView bytes) const
    {
        if (_key.isEmpty())
            return true;
        const char lower = _key.front();
        const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 32) : lower;
        const qsizetype last = bytes.size() - _key.size();
        qsizetype atLower = findByte(bytes, lower, 0);
        qsizetype atUpper = upper == lower ? -1 : findByte(bytes, upper, 0);
        while (true) {
            const qsizetype at = atUpper < 0 || (atLower >= 0 && atLower < atUpper) ? atLower : atUpper;
            if (at < 0 || at > last)
                return false;
            if (restMatchesAt(bytes, at))
                return true;
            if (at == atLower)
                atLower = findByte(bytes, lower, at + 1);
            else
                atUpper = findByte(bytes, upper, at + 1);
        }
    }

private:
    bool restMatchesAt(QByteArrayView bytes, qsizetype at) const
    {
        for (qsizetype k = 1; k < _key.size(); ++k) {
            if (foldedAscii(bytes[at + k]) != _key[k])
                return false;
        }
        return true;
    }

    QByteArrayView _key;
};

} // namespace

bool toLowerUtf8(QByteArrayView bytes, QByteArray& out)
{
    // Room for every byte not yet read and a few more: only a character whose lower case is
    // longer in UTF-8 eats into the slack, and then it grows.
    constexpr qsizetype slack = 16;
    const auto* from = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    out.resize(size + slack);
    char* to = out.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) {
        const uchar b = from[i];
        if (b < 0x80) {
            to[written++] = char(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        const auto [code, length] = decodeUtf8At(from + i, size - i);
        if (length == 0)
            return false;
        i += length;
        if (out.size() - written < size - i + slack) {
            out.resize(written + (size - i) * 2 + slack);
            to = out.data();
        }
        if (code == capitalIWithDot) {
            to[written++] = 'i';
            written += encodeUtf8(0x307, to + written);
        } else {
            written += encodeUtf8(QChar::toLower(code), to + written);
        }
    }
    out.resize(written);
    return true;
}

bool isUtf8(QByteArrayView bytes)
{
    const auto* from = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    constexpr quint64 highBits = 0x8080808080808080;
    for (qsizetype i = 0; i < size;) {
        // Eight bytes at a time up to the first beyond ASCII.
        if (size - i >= 8) {
            const quint64 high = qFromLittleEndian<quint64>(from + i) & highBits;
            if (high == 0) {
                i += 8;
                continue;
            }
            i += std::countr_zero(high) / 8;
        } else if (from[i] < 0x80) {
            ++i;
            continue;
        }
        // Two bytes, as every letter of Swedish beyond ASCII takes.
        if (from[i] >= 0xC2 && from[i] <= 0xDF && i + 1 < size && isContinuation(from[i + 1])) {
            i += 2;
            continue;
        }
        const int length = decodeUtf8At(from + i, size - i).second;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool lowersIntoAscii(QByteArrayView bytes) { return bytes.startsWith(kelvinSignUtf8) || bytes.startsWith(capitalIWithDotUtf8); }

std::optional<bool> lowerHoldsAscii(QByteArrayView bytes, QByteArrayView key)
{
    if (AsciiFolded(key).occursIn(bytes))
        return true;
    if ((key.contains('k') && holds(bytes, kelvinSignUtf8)) || (key.contains('i') && holds(bytes, capitalIWithDotUtf8)))
        return std::nullopt;
    return false;
}

std::optional<QByteArray> latin1FromUtf8(QByteArrayView bytes)
{
    // In UTF-8 a Latin-1 character beyond ASCII is a lead byte C2 or C3 and one continuation byte;
    // every other byte above 0x7F starts a character beyond Latin-1 or is no strict UTF-8.
    const auto* from = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    QByteArray latin1(size, Qt::Uninitialized);
    char* to = latin1.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) {
        // Eight bytes at a time: the ASCII ones before the first that is not are taken at once.
        if (i + 8 <= size) {
            quint64 word = 0;
            std::memcpy(&word, from + i, 8);
            std::memcpy(to + written, &word, 8);
            const quint64 high = word & 0x8080808080808080ULL;
            const int ascii = high == 0
                ? 8
                : (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
            written += ascii;
            i += ascii;
            if (ascii == 8)
                continue;
        }
        const uchar b = from[i];
        if (b < 0x80) {
            to[written++] = char(b);
            ++i;
            continue;
        }
        if ((b != 0xC2 && b != 0xC3) || i + 1 == size || !isContinuation(from[i + 1]))
            return std::nullopt;
        to[written++] = char(((b & 0x03) << 6) | (from[i + 1] & 0x3F));
        i += 2;
    }
    latin1.truncate(written);
    return latin1;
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
