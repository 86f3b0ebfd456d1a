#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Small text helpers shared by the note format, the file names and the search.
namespace text {

// Whitespace as trimming sees it: Unicode white space and the byte-order mark.
bool isSpace(QChar c);
QStringView trimmed(QStringView s);
QStringView trimmedStart(QStringView s);

// The first `max` UTF-16 code units of s.
QString cut(QStringView s, qsizetype max);

// Where needle first occurs in s at or after from, or -1. Faster than QStringView::indexOf for
// the short needles of the note format: it scans for the first character with the vectorised
// single-character search.
qsizetype find(QStringView s, QStringView needle, qsizetype from = 0);
inline bool has(QStringView s, QStringView needle) { return find(s, needle) >= 0; }

// Splits at LF or CR LF.
QList<QStringView> lines(QStringView s);

// Appends each item that is not empty and not yet in the list (exact comparison).
void appendUnique(QStringList& list, const QStringList& items);

} // namespace text
