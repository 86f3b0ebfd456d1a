// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rest_query.h"

#include "rest/rest_error.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, QString> comparisonOperators{{"eq", "="}, {"neq", "<>"}, {"gt", ">"},      {"gte", ">="},
                                                  {"lt", "<"}, {"lte", "<="}, {"like", "like"}, {"ilike", "ilike"}};

const QHash<QString, QString> isOperands{{"null", "null"}, {"true", "true"}, {"false", "false"}, {"unknown", "unknown"}};

const QStringList reservedNames{"select", "limit", "offset", "order", "on_conflict", "columns", "apikey"};

RestError parseError(const QString& message, const QString& details = {})
{
    return RestError(400, QStringLiteral("PGRST100"), message, details);
}

} // namespace

RestQuery::RestQuery(const QueryItems& items, const TableInfo& table) : _table(table)
{
    for (const auto& [name, value] : items) {
        if (name == QLatin1String("select"))
            _select = columnList(value, false);
        else if (name == QLatin1String("limit"))
            _limit = nonNegativeInteger(name, value);
        else if (name == QLatin1String("offset"))
            _offset = nonNegativeInteger(name, value);
        else if (name == QLatin1String("order"))
            parseOrder(value);
        else if (name == QLatin1String("on_conflict"))
            _onConflict = columnList(value, false);
        else if (name == QLatin1String("columns"))
            _columns = columnList(value, true);
        else if (!reservedNames.contains(name))
            parseFilter(name, value);
    }
}

QString RestQuery::selectList() const
{
    QStringList columns = _select;
    if (columns.isEmpty() || columns.contains(QStringLiteral("*"))) {
        columns.clear();
        for (const TableColumn& column : _table.columns)
            columns.append(column.name);
    }
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quoteIdentifier(column));
    return quoted.join(QStringLiteral(", "));
}

QString RestQuery::whereClause(SqlParams& params) const
{
    QStringList conditions;
    for (const Filter& filter : _filters) {
        const QString column = quoteIdentifier(filter.column);
        QString condition;
        if (filter.op == QLatin1String("is")) {
            condition = column + QStringLiteral(" is ") + isOperands.value(filter.value);
        } else {
            QString value = filter.value;
            if (filter.op.endsWith(QLatin1String("like")))
                value.replace('*', '%');
            params.append(value);
            condition = QStringLiteral("%1 %2 $%3").arg(column, comparisonOperators.value(filter.op)).arg(params.size());
        }
        conditions.append(filter.negated ? QStringLiteral("not (%1)").arg(condition) : condition);
    }
    return conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(" and ");
}

QString RestQuery::orderAndPaging(SqlParams& params) const
{
    QString clause;
    if (!_order.isEmpty())
        clause += QStringLiteral(" order by ") + _order.join(QStringLiteral(", "));
    if (!_limit.isEmpty()) {
        params.append(_limit);
        clause += QStringLiteral(" limit $%1::bigint").arg(params.size());
    }
    if (!_offset.isEmpty()) {
        params.append(_offset);
        clause += QStringLiteral(" offset $%1::bigint").arg(params.size());
    }
    return clause;
}

QString RestQuery::checkedColumn(const QString& name) const
{
    if (!_table.hasColumn(name)) {
        throw RestError(400, QStringLiteral("42703"), QStringLiteral("column %1.%2 does not exist").arg(_table.name, name));
    }
    return name;
}

QStringList RestQuery::columnList(const QString& text, bool stripQuotes) const
{
    QStringList columns;
    for (QString item : text.split(',')) {
        item = item.trimmed();
        if (stripQuotes && item.size() >= 2 && item.startsWith('"') && item.endsWith('"'))
            item = item.mid(1, item.size() - 2);
        if (item.isEmpty())
            throw parseError(QStringLiteral("\"failed to parse columns parameter (%1)\"").arg(text));
        columns.append(item == QLatin1String("*") && !stripQuotes ? item : checkedColumn(item));
    }
    return columns;
}

void RestQuery::parseFilter(const QString& column, const QString& expression)
{
    Filter filter{checkedColumn(column), {}, {}, false};
    QString rest = expression;
    if (rest.startsWith(QLatin1String("not."))) {
        filter.negated = true;
        rest = rest.mid(4);
    }
    const qsizetype dot = rest.indexOf('.');
    filter.op = dot < 0 ? rest : rest.left(dot);
    filter.value = dot < 0 ? QString() : rest.mid(dot + 1);
    const bool known = dot >= 0
        && (comparisonOperators.contains(filter.op) || (filter.op == QLatin1String("is") && isOperands.contains(filter.value)));
    if (!known)
        throw parseError(QStringLiteral("\"failed to parse filter (%1)\"").arg(expression),
                         QStringLiteral("unexpected \"%1\" expecting an operator").arg(filter.op));
    _filters.append(filter);
}

void RestQuery::parseOrder(const QString& text)
{
    static const QHash<QString, QString> modifiers{
        {"asc", " asc"}, {"desc", " desc"}, {"nullsfirst", " nulls first"}, {"nullslast", " nulls last"}};
    for (const QString& term : text.split(',')) {
        const QStringList parts = term.trimmed().split('.');
        QString clause = quoteIdentifier(checkedColumn(parts.first()));
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!modifiers.contains(parts[i]))
                throw parseError(QStringLiteral("\"failed to parse order (%1)\"").arg(text));
            clause += modifiers.value(parts[i]);
        }
        _order.append(clause);
    }
}

QString RestQuery::nonNegativeInteger(const QString& name, const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(text).hasMatch())
        throw parseError(QStringLiteral("\"failed to parse %1 parameter (%2)\"").arg(name, text));
    return text;
}
