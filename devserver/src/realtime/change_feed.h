// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pg/pg_connection.h"

#include <QJsonObject>
#include <QObject>
#include <QSocketNotifier>
#include <memory>

// One row change captured by the realtime.capture_change trigger.
struct TableChange {
    QString schema;
    QString table;
    QString type; // INSERT, UPDATE or DELETE
    QJsonObject record;
    QJsonObject oldRecord;
    QString commitTimestamp;
};

// Listens for the capture trigger's notifications and reports each change once it is committed.
class ChangeFeed : public QObject {
    Q_OBJECT

public:
    ChangeFeed(const QString& conninfo, PgConnection& admin, QObject* parent = nullptr);

signals:
    void changed(const TableChange& change);
    // The database connection is gone; no further changes will be reported.
    void lost(const QString& reason);

private:
    void readNotifications();
    TableChange takeChange(const QString& id);

    PgConnection _listener;
    PgConnection& _admin;
    std::unique_ptr<QSocketNotifier> _notifier;
};
