// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "conflict_copy.h"

#include "models/note.h"

QString conflictCopyTitle(const QString& title, const QDateTime& when)
{
    // A title that is empty or all blanks takes the untitled title; any other is kept untrimmed.
    const QString base = title.trimmed().isEmpty() ? Note::untitledTitle() : title;
    // Local time first, so 13.05 UTC reads 14.05 one hour east.
    const QString stamp = when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    return QStringLiteral("%1 (konflikt %2)").arg(base, stamp);
}
