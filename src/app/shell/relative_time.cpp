// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/relative_time.h"

#include "dashboard/note_card_rules.h"
#include "editor/editor_rules.h"
#include "util/timestamp.h"

namespace {

Timestamp toTimestamp(const QDateTime& time) { return Timestamp::fromMillis(time.toMSecsSinceEpoch()); }

} // namespace

QString RelativeTime::cardAge(const QDateTime& modifiedAt, const QDateTime& now) const
{
    return note_card::relativeTime(toTimestamp(modifiedAt), toTimestamp(now));
}

QString RelativeTime::savedLabel(const QDateTime& savedAt, const QDateTime& now) const
{
    if (!savedAt.isValid())
        return {};
    return editor_rules::relativeTime(toTimestamp(savedAt), toTimestamp(now));
}
