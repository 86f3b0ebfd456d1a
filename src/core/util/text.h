// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Small text helpers shared by the note format, the file names and the search.
namespace text {

// Whitespace as trimming sees it: Unicode white space and the byte-order mark.
bool isSpace(QChar c);
QStringView trimmed(QStringView s);
QStringView trimmedStart(QStringView s);

// The first `max` UTF-16 code units of s, one fewer where the cut would split a surrogate pair.
QString cut(QStringView s, qsizetype max);

// Where needle first occurs in s at or after from, or -1. Faster than QStringView::indexOf for
// the short needles of the note format: it scans for the first character with the vectorised
// single-character search.
qsizetype find(QStringView s, QStringView needle, qsizetype from = 0);
inline bool has(QStringView s, QStringView needle) { return find(s, needle) >= 0; }

// The lower case of a Latin-1 character, which lies in Latin-1 too: the letters A–Z and À–Þ but ×
// add 32, every other character below U+0100 is its own lower case.
constexpr char16_t lowerLatin1(char16_t c)
{
    const bool upper = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return upper ? char16_t(c + 32) : c;
}

// Lower-cases with the full Unicode case mapping, independent of the locale, in one pass and one
// allocation; the Latin-1 letters (all of Swedish) take a fast path.
QString toLower(QStringView s);
// The same lower-casing written in Latin-1, one byte a character, at `to` (room for two bytes a
// unit of s): toLower's result with each unit beyond Latin-1 written as `beyond`. Gives the number
// of bytes written.
qsizetype toLowerLatin1Into(QStringView s, char beyond, char* to);

// The same lower-casing done on UTF-8 bytes, written into `out` (its content replaced): a substring
// of the result is a substring of the UTF-8 form of toLower's result, and the reverse. False when
// the bytes are not strict UTF-8, as files::decodeUtf8 takes it.
bool toLowerUtf8(QByteArrayView bytes, QByteArray& out);

// Whether the bytes are strict UTF-8, as toLowerUtf8 and files::decodeUtf8 take them.
bool isUtf8(QByteArrayView bytes);

// Whether the character the bytes start with is no ASCII character but lower-cases to one (and
// perhaps more): the Kelvin sign to "k", the capital I with a dot to "i" and a combining dot.
bool lowersIntoAscii(QByteArrayView bytes);

// Whether toLowerUtf8(bytes) holds `key`, an ASCII text in lower case, told from the bytes as they
// stand (strict UTF-8), where an ASCII letter matches in either case. None when the bytes do not
// hold it so but hold a character that lowersIntoAscii a letter of the key: then only the
// lower-cased bytes can tell.
std::optional<bool> lowerHoldsAscii(QByteArrayView bytes, QByteArrayView key);

// The Latin-1 form, one byte a character, of strict UTF-8 bytes (as files::decodeUtf8 takes them)
// whose characters all lie in Latin-1; nothing when one lies beyond or the bytes are no strict UTF-8.
std::optional<QByteArray> latin1FromUtf8(QByteArrayView bytes);

// The lines of a text split at LF or CR LF, walked lazily: `for (QStringView line : lines(s))`.
class Lines {
public:
    explicit Lines(QStringView s) : _s(s) {}

    class iterator {
    public:
        iterator(QStringView s, qsizetype start) : _s(s), _start(start) { findEnd(); }
        QStringView operator*() const;
        iterator& operator++();
        bool operator==(const iterator& other) const { return _start == other._start; }

    private:
        void findEnd();
        QStringView _s;
        qsizetype _start;
        qsizetype _end = 0;
    };

    iterator begin() const { return iterator(_s, 0); }
    iterator end() const { return iterator(_s, -1); }

private:
    QStringView _s;
};
inline Lines lines(QStringView s) { return Lines(s); }

// Appends each item that is not empty and not yet in the list (exact comparison).
void appendUnique(QStringList& list, const QStringList& items);

} // namespace text
