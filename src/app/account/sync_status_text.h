// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sync_service.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the user reads about a sync status, in one place, for QML as the singleton `SyncStatusText`:
// the short label of the sync indicator's pill and the longer line of the account sheet.
class SyncStatusText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString label(SyncStatus status);
    // The account sheet's line; an error names the last failure when there is one.
    Q_INVOKABLE static QString line(SyncStatus status, const QString& lastError);
};
