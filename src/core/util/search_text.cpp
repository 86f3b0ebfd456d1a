// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_text.h"

#include "util/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// The units lower-cased at a time: small enough that a match near the start of a long note is
// found without lower-casing the rest.
constexpr qsizetype blockUnits = 512;

bool fitsLatin1(QStringView s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

// The first byte value that the bytes do not hold, if any.
std::optional<char> absentFrom(const QByteArray& bytes)
{
    std::array<bool, 256> held{};
    for (char b : bytes)
        held[uchar(b)] = true;
    const auto free = std::find(held.cbegin(), held.cend(), false);
    if (free == held.cend())
        return std::nullopt;
    return char(free - held.cbegin());
}

// The end of the block that starts at `start`: a surrogate pair is never cut.
qsizetype blockEnd(QStringView text, qsizetype start)
{
    qsizetype end = std::min(text.size(), start + blockUnits);
    if (end < text.size() && text[end - 1].isHighSurrogate())
        ++end;
    return end;
}

// A Latin-1 query against the text lower-cased into one byte a character, where a character whose
// lower case lies beyond Latin-1 becomes a byte the query does not hold: such a character can never
// be part of a match. The last bytes of each block are kept in front of the next, so a match across
// the border of two blocks is found.
bool latin1Contains(QStringView text, const SearchQuery& query)
{
    const QByteArray& needle = query.latin1();
    const qsizetype overlap = needle.size() - 1;
    QVarLengthArray<char, 2 * blockUnits + 64> buffer(overlap + 2 * (blockUnits + 1));
    qsizetype filled = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = blockEnd(text, start);
        filled += text::toLowerLatin1Into(text.sliced(start, end - start), query.absentByte(), buffer.data() + filled);
        if (memmem(buffer.constData(), size_t(filled), needle.constData(), size_t(needle.size())))
            return true;
        const qsizetype kept = std::min(overlap, filled);
        std::memmove(buffer.data(), buffer.constData() + filled - kept, size_t(kept));
        filled = kept;
        start = end;
    }
    return false;
}

// Any other query against the text lower-cased into UTF-16, a block at a time as above; `lowered`
// gives the lower case of the block from a position and where that block ends.
template<typename LowerBlock>
bool wideContains(qsizetype size, const QString& needle, LowerBlock lowerBlock)
{
    QString lowered;
    for (qsizetype start = 0; start < size;) {
        const auto [block, end] = lowerBlock(start);
        lowered += block;
        if (text::has(lowered, needle))
            return true;
        lowered.remove(0, std::max(qsizetype(0), lowered.size() - (needle.size() - 1)));
        start = end;
    }
    return false;
}

bool wideContains(QStringView text, const QString& needle)
{
    return wideContains(text.size(), needle, [text](qsizetype start) {
        const qsizetype end = blockEnd(text, start);
        return std::pair(text::toLower(text.sliced(start, end - start)), end);
    });
}

// A Latin-1 query against a text held in Latin-1, both one byte a character: the text is
// lower-cased a block at a time with the one-byte mapping (the lower case of a Latin-1 character
// lies in Latin-1), the end of each block kept in front of the next as above.
bool latin1Contains(QLatin1StringView text, const QByteArray& needle)
{
    const qsizetype overlap = needle.size() - 1;
    QVarLengthArray<char, blockUnits + 64> buffer(overlap + blockUnits);
    const auto* from = reinterpret_cast<const uchar*>(text.data());
    qsizetype filled = 0;
    for (qsizetype start = 0; start < text.size(); start += blockUnits) {
        const qsizetype count = std::min(blockUnits, text.size() - start);
        char* to = buffer.data() + filled;
        for (qsizetype k = 0; k < count; ++k)
            to[k] = char(text::lowerLatin1(from[start + k]));
        filled += count;
        if (memmem(buffer.constData(), size_t(filled), needle.constData(), size_t(needle.size())))
            return true;
        const qsizetype kept = std::min(overlap, filled);
        std::memmove(buffer.data(), buffer.constData() + filled - kept, size_t(kept));
        filled = kept;
    }
    return false;
}

// Any other query against a text held in Latin-1: its lower case holds only Latin-1 characters,
// so a query beyond Latin-1 is never found; the rest (a query of every byte value, with no byte
// to spare) is compared in UTF-16 a block at a time.
bool wideContains(QLatin1StringView text, const SearchQuery& query)
{
    if (!fitsLatin1(query.text()))
        return false;
    return wideContains(text.size(), query.text(), [text](qsizetype start) {
        const qsizetype end = std::min(text.size(), start + blockUnits);
        return std::pair(text::toLower(QString(text.sliced(start, end - start))), end);
    });
}

} // namespace

SearchQuery::SearchQuery(QString lowered) : _text(std::move(lowered))
{
    if (!fitsLatin1(_text))
        return;
    QByteArray latin1 = _text.toLatin1();
    if (const std::optional<char> absent = absentFrom(latin1)) {
        _latin1 = std::move(latin1);
        _absent = *absent;
    }
}

bool lowerCaseContains(QStringView text, const SearchQuery& query)
{
    if (query.isEmpty())
        return true;
    return query.latin1().isNull() ? wideContains(text, query.text()) : latin1Contains(text, query);
}

bool lowerCaseContains(const CompactText& text, const SearchQuery& query)
{
    if (!text.isLatin1())
        return lowerCaseContains(text.wide(), query);
    if (query.isEmpty())
        return true;
    return query.latin1().isNull() ? wideContains(text.latin1(), query) : latin1Contains(text.latin1(), query.latin1());
}
