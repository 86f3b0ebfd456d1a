// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "change_authorizer.h"

#include "pg/role_transaction.h"

#include <QJsonDocument>

namespace {

QString json(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

} // namespace

ChangeAuthorizer::ChangeAuthorizer(PgConnection& db, PgConnection& admin) : _db(db), _admin(admin) {}

bool ChangeAuthorizer::matches(const ChangeBinding& binding, const TableChange& change)
{
    if (!binding.wantsEvent(change.type) || binding.table.schema != change.schema || binding.table.name != change.table)
        return false;
    if (!binding.hasFilter())
        return true;
    return filterHolds(binding, change.type == QLatin1String("DELETE") ? change.oldRecord : change.record);
}

bool ChangeAuthorizer::filterIsValid(const ChangeBinding& binding)
{
    try {
        filterHolds(binding, {});
        return true;
    } catch (const PgError&) {
        return false;
    }
}

bool ChangeAuthorizer::filterHolds(const ChangeBinding& binding, const QJsonObject& row)
{
    // Compared in SQL, so the column's own type decides what "equal" and "less" mean.
    const PgResult result
        = _admin.exec(QStringLiteral("select coalesce(r.%1 %2 $2, false) from jsonb_populate_record(null::%3, $1::jsonb) r")
                          .arg(quoteIdentifier(binding.filterColumn), binding.filterOperator, binding.table.qualifiedName()),
                      {json(row), binding.filterValue});
    return result.text(0, 0) == QLatin1String("t");
}

bool ChangeAuthorizer::mayRead(const Caller& caller, const TableInfo& table, const TableChange& change)
{
    if (change.type != QLatin1String("DELETE"))
        return mayReadCurrentRow(caller, table, change.record);
    // A table without row-level security shows its rows to everyone who may select from it.
    return !table.rowLevelSecurity || mayReadDeletedRow(caller, table, change.oldRecord);
}

bool ChangeAuthorizer::mayReadCurrentRow(const Caller& caller, const TableInfo& table, const QJsonObject& row)
{
    QStringList key;
    for (const QString& column : table.primaryKey)
        key.append(quoteIdentifier(column));
    if (key.isEmpty())
        return false;
    const QString keyList = key.join(QStringLiteral(", "));
    RoleTransaction transaction(_db, caller, QStringLiteral("GET"), QStringLiteral("/realtime"),
                                RoleTransaction::Access::ReadOnly);
    const PgResult visible = transaction.exec(QStringLiteral("select exists (select 1 from %1 where (%2) = (select %2 from"
                                                             " jsonb_populate_record(null::%1, $1::jsonb)))")
                                                  .arg(table.qualifiedName(), keyList),
                                              {json(row)});
    transaction.commit();
    return visible.text(0, 0) == QLatin1String("t");
}

bool ChangeAuthorizer::mayReadDeletedRow(const Caller& caller, const TableInfo& table, const QJsonObject& row)
{
    // The row is gone, so it is put back into a temporary copy of the table that carries the
    // table's select policies, and read there under the subscriber's role. Nothing outlives
    // the transaction.
    const QString shadow = QStringLiteral("pg_temp.deleted_row");
    PgTransaction transaction(_admin);
    _admin.exec(QStringLiteral("create temp table deleted_row (like %1) on commit drop").arg(table.qualifiedName()));
    _admin.exec(QStringLiteral("alter table %1 enable row level security").arg(shadow));
    _admin.exec(QStringLiteral("grant select on %1 to anon, authenticated").arg(shadow));
    copySelectPolicies(table, shadow);
    _admin.exec(QStringLiteral("insert into %1 select * from jsonb_populate_record(null::%2, $1::jsonb)")
                    .arg(shadow, table.qualifiedName()),
                {json(row)});
    _admin.exec(QStringLiteral("select set_config('role', $1, true), set_config('request.jwt.claims', $2, true)"),
                {caller.role, json(caller.claims)});
    return _admin.exec(QStringLiteral("select exists (select 1 from %1)").arg(shadow)).text(0, 0) == QLatin1String("t");
}

void ChangeAuthorizer::copySelectPolicies(const TableInfo& table, const QString& shadow)
{
    const PgResult policies
        = _admin.exec(QStringLiteral("select permissive, array_to_string(array(select case when r = 'public' then 'public'"
                                     " else quote_ident(r) end from unnest(roles) r), ', '), qual"
                                     " from pg_policies where schemaname = $1 and tablename = $2"
                                     " and cmd in ('SELECT', 'ALL') and qual is not null"),
                      {table.schema, table.name});
    for (int row = 0; row < policies.rows(); ++row) {
        // The policy expressions come from the catalog, as the project's migrations wrote them.
        _admin.exec(QStringLiteral("create policy p%1 on %2 as %3 for select to %4 using (%5)")
                        .arg(row)
                        .arg(shadow, policies.text(row, 0), policies.text(row, 1), policies.text(row, 2)));
    }
}
