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

// Splits at LF or CR LF.
QList<QStringView> lines(QStringView s);

// Appends each item that is not empty and not yet in the list (exact comparison).
void appendUnique(QStringList& list, const QStringList& items);

} // namespace text
