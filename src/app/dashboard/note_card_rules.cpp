// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/note_card_rules.h"

#include <QDir>
#include <QFileInfo>

namespace note_card {

QString relativeTime(const Timestamp& modifiedAt, const Timestamp& now)
{
    const qint64 seconds = (now.micros() - modifiedAt.micros()) / 1'000'000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (seconds < 60)
        return QStringLiteral("just nu");
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    if (hours < 24)
        return QString::number(hours) + u'h';
    if (days < 30)
        return QString::number(days) + u'd';
    if (days >= 365)
        return QString::number(days / 365) + u'å';
    return QString::number(days / 30) + QStringLiteral("mån");
}

QString firstImagePath(const Note& note, const QString& notesDir)
{
    if (note.attachments.isEmpty())
        return {};
    const QString& link = note.attachments.first();
    if (link.startsWith(QStringLiteral("http")))
        return {};
    const QString path = QDir::cleanPath(QDir(notesDir).filePath(link));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace note_card
