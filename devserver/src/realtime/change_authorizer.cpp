#include "change_authorizer.h"

#include "pg/role_transaction.h"

#include <QJsonDocument>

namespace {

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

ChangeAuthorizer::ChangeAuthorizer(PgConnection &db, PgConnection &admin) : _db(db), _admin(admin) {}

bool ChangeAuthorizer::matches(const ChangeBinding &binding, const TableChange &change)
{
    if (!binding.wantsEvent(change.type) || binding.table.schema != change.schema
        || binding.table.name != change.table)
        return false;
    if (!binding.hasFilter())
        return true;
    return filterHolds(binding, change.type == QLatin1String("DELETE") ? change.oldRecord : change.record);
}

bool ChangeAuthorizer::filterIsValid(const ChangeBinding &binding)
{
    try {
        filterHolds(binding, {});
        return true;
    } catch (const PgError &) {
        return false;
    }
}

bool ChangeAuthorizer::filterHolds(const ChangeBinding &binding, const QJsonObject &row)
{
    // Compared in SQL, so the column's own type decides what "equal" and "less" mean.
    const PgResult result = _admin.exec(
        QStringLiteral("select coalesce(r.%1 %2 $2, false) from jsonb_populate_record(null::%3, $1::jsonb) r")
            .arg(quoteIdentifier(binding.filterColumn), binding.filterOperator, binding.table.qualifiedName()),
        {json(row), binding.filterValue});
    return result.text(0, 0) == QLatin1String("t");
}

bool ChangeAuthorizer::mayRead(const Caller &caller, const TableInfo &table, const TableChange &change)
{
    QStringList key;
    for (const QString &column : table.primaryKey)
        key.append(quoteIdentifier(column));
    if (key.isEmpty())
        return false;
    const QString keyList = key.join(QStringLiteral(", "));
    RoleTransaction transaction(_db, caller, QStringLiteral("GET"), QStringLiteral("/realtime"),
                                RoleTransaction::Access::ReadOnly);
    const PgResult visible = transaction.exec(
        QStringLiteral("select exists (select 1 from %1 where (%2) = (select %2 from"
                       " jsonb_populate_record(null::%1, $1::jsonb)))")
            .arg(table.qualifiedName(), keyList),
        {json(change.record)});
    transaction.commit();
    return visible.text(0, 0) == QLatin1String("t");
}
