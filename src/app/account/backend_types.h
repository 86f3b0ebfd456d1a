// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_service.h"
#include "sync_service.h"

#include <QQmlEngine>

// The backend services as QML sees them through `AppState.auth` and `AppState.sync`: read-only
// objects with their properties (`isLoggedIn`, `email`; `status`, `lastError`), made only by
// start-up.
struct AuthServiceForeign {
    Q_GADGET
    QML_FOREIGN(AuthService)
    QML_NAMED_ELEMENT(AuthService)
    QML_UNCREATABLE("The auth service is made by start-up; reach it as AppState.auth")
};

struct SyncServiceForeign {
    Q_GADGET
    QML_FOREIGN(SyncService)
    QML_NAMED_ELEMENT(SyncService)
    QML_UNCREATABLE("The sync service is made by start-up; reach it as AppState.sync")
};

// The sync service's states by name, for comparing with `AppState.sync.status`.
namespace SyncStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(sync_status)
QML_NAMED_ELEMENT(SyncStatus)
} // namespace SyncStatusForeign
