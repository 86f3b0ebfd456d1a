// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"
#include "pg/table_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

using SqlParams = QList<std::optional<QString>>;

// The query string of a Data API request, checked against the table: the column list,
// the horizontal filters, ordering, paging and the write options. Column names are taken
// from the catalog; values only ever travel as parameters.
class RestQuery {
public:
    RestQuery(const QueryItems& items, const TableInfo& table);

    // The selected columns, quoted; every column of the table for `*` or no selection.
    QString selectList() const;
    // ` where ...` (or nothing), appending the filter values to `params`.
    QString whereClause(SqlParams& params) const;
    // ` order by ... limit ... offset ...` (or nothing).
    QString orderAndPaging(SqlParams& params) const;

    const QStringList& onConflict() const { return _onConflict; }
    const QStringList& columns() const { return _columns; }

private:
    struct Filter {
        QString column;
        QString op;
        QString value;
        bool negated = false;
    };

    QString checkedColumn(const QString& name) const;
    QStringList columnList(const QString& text, bool stripQuotes) const;
    void parseFilter(const QString& column, const QString& expression);
    void parseOrder(const QString& text);
    static QString nonNegativeInteger(const QString& name, const QString& text);

    const TableInfo& _table;
    QStringList _select;
    QList<Filter> _filters;
    QStringList _order;
    QString _limit;
    QString _offset;
    QStringList _onConflict;
    QStringList _columns;
};
