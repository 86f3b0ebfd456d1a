// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_text.h"

#include "util/text.h"

#include <cstring>

namespace {

bool fitsLatin1(QStringView s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

SearchQuery::SearchQuery(QString lowered) : _text(std::move(lowered))
{
    if (fitsLatin1(_text))
        _latin1 = _text.toLatin1();
}

SearchText SearchText::lowerCased(QStringView text)
{
    SearchText result;
    if (std::optional<QByteArray> latin1 = text::toLowerLatin1(text)) {
        result._latin1 = std::move(*latin1);
        return result;
    }
    result._wide = text::toLower(text);
    result._isWide = true;
    return result;
}

bool SearchText::contains(const SearchQuery& query) const
{
    if (_isWide)
        return text::has(_wide, query.text());
    if (query.latin1().isNull())
        return query.isEmpty();
    const QByteArray& needle = query.latin1();
    return memmem(_latin1.constData(), size_t(_latin1.size()), needle.constData(), size_t(needle.size())) != nullptr;
}
