// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_catalog.h"

bool TableInfo::hasColumn(const QString& column) const
{
    return std::any_of(columns.begin(), columns.end(), [&](const TableColumn& c) { return c.name == column; });
}

QString TableInfo::qualifiedName() const { return quoteIdentifier(schema) + '.' + quoteIdentifier(name); }

QString quoteIdentifier(const QString& identifier)
{
    QString quoted = identifier;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

TableCatalog::TableCatalog(PgConnection& db, const QString& schema, const QString& publication)
{
    const PgResult tables
        = db.exec(QStringLiteral("select c.relname, c.relrowsecurity from pg_class c"
                                 " join pg_namespace n on n.oid = c.relnamespace"
                                 " where n.nspname = $1 and c.relkind in ('r', 'p', 'v')"
                                 " and ($2::text is null or exists (select 1 from pg_publication_tables p"
                                 "      where p.pubname = $2 and p.schemaname = n.nspname and p.tablename = c.relname))"),
                  {schema, publication.isEmpty() ? std::nullopt : std::optional<QString>(publication)});
    for (int row = 0; row < tables.rows(); ++row) {
        TableInfo info{schema, tables.text(row, 0), {}, {}, tables.text(row, 1) == "t"};
        const QString qualified = info.qualifiedName();
        const PgResult columns = db.exec(QStringLiteral("select a.attname, t.typname from pg_attribute a"
                                                        " join pg_type t on t.oid = a.atttypid"
                                                        " where a.attrelid = $1::regclass and a.attnum > 0 and not a.attisdropped"
                                                        " order by a.attnum"),
                                         {qualified});
        for (int c = 0; c < columns.rows(); ++c)
            info.columns.append({columns.text(c, 0), columns.text(c, 1)});
        const PgResult key = db.exec(QStringLiteral("select a.attname from pg_index i"
                                                    " join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)"
                                                    " where i.indrelid = $1::regclass and i.indisprimary"),
                                     {qualified});
        for (int k = 0; k < key.rows(); ++k)
            info.primaryKey.append(key.text(k, 0));
        _tables.insert(info.name, info);
    }
}

std::optional<TableInfo> TableCatalog::table(const QString& name) const
{
    const auto found = _tables.constFind(name);
    if (found == _tables.cend())
        return std::nullopt;
    return *found;
}
