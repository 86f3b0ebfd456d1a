// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compact_text.h"

namespace {

// Whether every unit lies below U+0100, in blocks checked without a branch so that the compiler
// can vectorise them.
bool fitsLatin1(QStringView s)
{
    // Units are checked 32 at a time, and the first block with a unit at U+0100 or above stops the
    // scan. The remaining units are checked in one last pass: 70 units make two blocks of 32, then
    // 6.
    constexpr qsizetype block = 32;
    const char16_t* units = s.utf16();
    const qsizetype size = s.size();
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        char16_t high = 0;
        for (qsizetype k = 0; k < block; ++k)
            high |= units[i + k] & 0xFF00;
        if (high != 0)
            return false;
    }
    char16_t high = 0;
    for (; i < size; ++i)
        high |= units[i] & 0xFF00;
    return high == 0;
}

} // namespace

CompactText::CompactText(const QString& text)
{
    // When the text goes to _latin1, _wide stays null, and that null is what isLatin1 reads.
    if (fitsLatin1(text))
        _latin1 = text.toLatin1();
    else
        _wide = text;
}

CompactText CompactText::fromLatin1(QByteArray latin1)
{
    CompactText text;
    // The bytes are stored as given, with no check; _wide stays null, so the text counts as
    // Latin-1.
    text._latin1 = std::move(latin1);
    return text;
}

QString CompactText::toString() const { return isLatin1() ? QString(latin1()) : _wide; }

void CompactText::appendTo(QString& out) const
{
    if (isLatin1())
        out.append(latin1());
    else
        out.append(_wide);
}

bool CompactText::isSharedWith(const CompactText& other) const
{
    // Texts held in different forms never share data. Otherwise the question goes to whichever
    // member both of them use.
    if (isLatin1() != other.isLatin1())
        return false;
    return isLatin1() ? _latin1.isSharedWith(other._latin1) : _wide.isSharedWith(other._wide);
}

bool operator==(const CompactText& a, const CompactText& b)
{
    if (a.isLatin1() != b.isLatin1())
        return false;
    // Texts in different forms count as unequal, so the form must be fixed by the text alone for
    // equal texts to compare equal.
    return a.isLatin1() ? a._latin1 == b._latin1 : a._wide == b._wide;
}
