// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_rules.h"

#include "util/text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace editor_rules {

QString normaliseTag(const QString& typed)
{
    static const QRegularExpression outside(u"[^A-Za-z0-9_\\-/]"_s);
    static const QRegularExpression edgeDashes(u"^-+|-+$"_s);
    QString tag = text::trimmed(typed).toString();
    if (tag.startsWith(u'#'))
        tag.remove(0, 1);
    tag.replace(outside, u"-"_s);
    tag.remove(edgeDashes);
    return tag;
}

QString relativeTime(Timestamp saved, Timestamp now)
{
    const qint64 seconds = (now.micros() - saved.micros()) / 1'000'000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    if (seconds < 60)
        return u"sparat just nu"_s;
    if (minutes < 60)
        return u"sparat %1m sedan"_s.arg(minutes);
    if (hours < 24)
        return u"sparat %1h sedan"_s.arg(hours);
    return u"sparat %1d sedan"_s.arg(hours / 24);
}

bool isImagePath(const QString& path)
{
    static const QRegularExpression image(u"\\.(png|jpe?g|gif|webp|bmp)$"_s, QRegularExpression::CaseInsensitiveOption);
    return image.match(path).hasMatch();
}

} // namespace editor_rules
