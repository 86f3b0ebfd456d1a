// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "change_binding.h"

#include <QHash>

namespace {

const QHash<QString, QString> filterOperators{{"eq", "="}, {"neq", "<>"}, {"lt", "<"}, {"lte", "<="}, {"gt", ">"}, {"gte", ">="}};

int bindingId(const QJsonObject& entry)
{
    const QString key = entry.value("event").toString() + '|' + entry.value("schema").toString() + '|'
        + entry.value("table").toString() + '|' + entry.value("filter").toString();
    return int(qHash(key, 0) & 0x7ffffff);
}

} // namespace

bool ChangeBinding::wantsEvent(const QString& type) const
{
    return event == QLatin1String("*") || event.compare(type, Qt::CaseInsensitive) == 0;
}

std::variant<ChangeBinding, QString> ChangeBinding::parse(const QJsonObject& entry, const TableCatalog& publishedTables)
{
    static const QStringList events{"*", "INSERT", "UPDATE", "DELETE"};
    const QString event = entry.value("event").toString();
    if (!events.contains(event, Qt::CaseInsensitive))
        return QStringLiteral("Invalid event \"%1\"").arg(event);
    const QString schema = entry.value("schema").toString(QStringLiteral("public"));
    const auto table = publishedTables.table(entry.value("table").toString());
    if (schema != QLatin1String("public") || !table)
        return QStringLiteral("Unable to subscribe to changes with given parameters. Please check Realtime"
                              " is enabled for the given connect parameters: [schema: %1, table: %2]")
            .arg(schema, entry.value("table").toString());
    ChangeBinding binding{bindingId(entry), event, *table, {}, {}, {}, entry};
    const QString filter = entry.value("filter").toString();
    if (filter.isEmpty())
        return binding;
    const qsizetype equals = filter.indexOf('=');
    const qsizetype dot = filter.indexOf('.', equals + 1);
    const QString column = filter.left(equals);
    const QString op = filter.mid(equals + 1, dot - equals - 1);
    if (equals <= 0 || dot < 0 || !table->hasColumn(column) || !filterOperators.contains(op))
        return QStringLiteral("Error parsing `filter` params: %1").arg(filter);
    binding.filterColumn = column;
    binding.filterOperator = filterOperators.value(op);
    binding.filterValue = filter.mid(dot + 1);
    return binding;
}
