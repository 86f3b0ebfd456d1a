// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

private:
    QString _text;
    QByteArray _latin1;
};

// A lower-cased text kept for the search: one byte a character when every character lies in
// Latin-1, as all Swedish text does, else UTF-16. Finds a query as one substring of UTF-16 units,
// exactly as a search in the UTF-16 text would.
class SearchText {
public:
    SearchText() = default;
    // Lower-cases the text with the full Unicode mapping (text::toLower).
    static SearchText lowerCased(QStringView text);

    bool contains(const SearchQuery& query) const;

private:
    QByteArray _latin1;
    QString _wide; // used only when some character lies beyond Latin-1
    bool _isWide = false;
};
