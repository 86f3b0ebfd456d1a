// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync_status_text.h"

QString SyncStatusText::label(SyncStatus status)
{
    switch (status) {
    case SyncStatus::Connecting: return QStringLiteral("Ansluter…");
    case SyncStatus::Syncing: return QStringLiteral("Synkar…");
    case SyncStatus::Idle: return QStringLiteral("Synkad");
    case SyncStatus::Error: return QStringLiteral("Sync-fel");
    // Offline falls through to the sign-in prompt after the switch, as does any value not listed.
    case SyncStatus::Offline: break;
    }
    return QStringLiteral("Logga in för sync");
}

QString SyncStatusText::line(SyncStatus status, const QString& lastError)
{
    switch (status) {
    case SyncStatus::Idle: return QStringLiteral("Synk är på — alla enheter delar samma data");
    // An error with no recorded message shows the short label rather than an empty line.
    case SyncStatus::Error: return lastError.isEmpty() ? label(status) : lastError;
    case SyncStatus::Offline: return QStringLiteral("Offline");
    case SyncStatus::Connecting:
    // Connecting and Syncing read the same in the pill and on the sheet.
    case SyncStatus::Syncing: break;
    }
    return label(status);
}
