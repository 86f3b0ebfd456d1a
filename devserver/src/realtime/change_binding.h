// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pg/table_catalog.h"

#include <QJsonObject>
#include <QString>
#include <variant>

// One `postgres_changes` entry of a channel join: which events of which table, and an
// optional filter `column=op.value` on the row.
struct ChangeBinding {
    int id = 0;
    QString event;
    TableInfo table;
    QString filterColumn;
    QString filterOperator; // an SQL comparison operator, from a fixed list
    QString filterValue;
    QJsonObject requested; // the entry as the client sent it, echoed in the join reply

    bool hasFilter() const { return !filterColumn.isEmpty(); }
    bool wantsEvent(const QString& type) const;

    // The binding, or the reason it cannot be subscribed. `publishedTables` holds the tables
    // of the realtime publication.
    static std::variant<ChangeBinding, QString> parse(const QJsonObject& entry, const TableCatalog& publishedTables);
};
