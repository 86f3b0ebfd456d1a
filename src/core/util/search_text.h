// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/compact_text.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// A lower-cased search text, with its one-byte form when every character lies in Latin-1.
class SearchQuery {
public:
    explicit SearchQuery(QString lowered);

    const QString& text() const { return _text; }
    bool isEmpty() const { return _text.isEmpty(); }
    // The text in Latin-1, or null when a character lies beyond it.
    const QByteArray& latin1() const { return _latin1; }
    // A byte that the Latin-1 form does not hold, for the characters a match can never contain.
    char absentByte() const { return _absent; }

private:
    QString _text;
    QByteArray _latin1;
    char _absent = 0;
};

// Whether the lower case of `text` (text::toLower, the full Unicode mapping) holds the query as one
// substring of UTF-16 units. The text is lower-cased a block at a time while it is searched, so no
// lower-cased copy is kept, and the search stops at the first match.
bool lowerCaseContains(QStringView text, const SearchQuery& query);
// The same for a text held compactly, read in the form it is held in.
bool lowerCaseContains(const CompactText& text, const SearchQuery& query);
