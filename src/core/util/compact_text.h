// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// A text held in as little memory as its characters allow: one byte a character when every
// character lies in Latin-1 (every Swedish text does), its UTF-16 string otherwise. The form
// follows from the text alone, so two equal texts hold equal data. Copies share the data.
class CompactText {
public:
    CompactText() = default;
    explicit CompactText(const QString& text);
    // The text whose characters are these Latin-1 bytes, one a character.
    static CompactText fromLatin1(QByteArray latin1);

    QString toString() const;
    // Appends the text to `out` without making a string of it first.
    void appendTo(QString& out) const;

    bool isEmpty() const { return _latin1.isEmpty() && _wide.isEmpty(); }
    // The length in UTF-16 units, as the string's.
    qsizetype size() const { return isLatin1() ? _latin1.size() : _wide.size(); }

    // Whether the text is held in one byte a character; then latin1() holds it, else wide().
    bool isLatin1() const { return _wide.isNull(); }
    QLatin1StringView latin1() const { return QLatin1StringView(_latin1.constData(), _latin1.size()); }
    QStringView wide() const { return _wide; }

    // Whether this is the given text, compared without making a string of either.
    bool holds(QStringView text) const { return isLatin1() ? text.compare(latin1()) == 0 : text == QStringView(_wide); }

    // Whether the two hold one and the same data, so that they are equal without being read.
    bool isSharedWith(const CompactText& other) const;
    friend bool operator==(const CompactText& a, const CompactText& b);
    friend bool operator!=(const CompactText& a, const CompactText& b) { return !(a == b); }

private:
    QByteArray _latin1;
    QString _wide; // null exactly when the text is held in _latin1
};
