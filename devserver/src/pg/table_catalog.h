// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pg/pg_connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct TableColumn {
    QString name;
    QString type; // the type's name in pg_type, e.g. "text", "uuid", "timestamptz"
};

struct TableInfo {
    QString schema;
    QString name;
    QList<TableColumn> columns;
    QStringList primaryKey;
    bool rowLevelSecurity = false;

    bool hasColumn(const QString& column) const;
    // The schema-qualified name, quoted for SQL.
    QString qualifiedName() const;
};

// The tables (and, as the hosted REST layer serves them too, the views) the API may name, read
// from the database. Request text is checked against this
// list and never used as an identifier itself.
class TableCatalog {
public:
    // Reads the tables and views of `schema`; with a `publication`, only the tables it publishes.
    TableCatalog(PgConnection& db, const QString& schema, const QString& publication = {});

    std::optional<TableInfo> table(const QString& name) const;

private:
    QHash<QString, TableInfo> _tables;
};

QString quoteIdentifier(const QString& identifier);
