// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The Data API's query string reader: any query is either refused with RestError or turns into
// SQL whose identifiers all come from the table and whose values all travel as parameters.
#include "fuzz_input.h"
#include "rest/rest_error.h"
#include "rest/rest_query.h"

#include <QRegularExpression>

namespace {

const TableInfo notes{QStringLiteral("public"),
                      QStringLiteral("notes"),
                      {{QStringLiteral("id"), QStringLiteral("text")},
                       {QStringLiteral("user_id"), QStringLiteral("uuid")},
                       {QStringLiteral("body"), QStringLiteral("text")},
                       {QStringLiteral("updated_at"), QStringLiteral("timestamptz")}},
                      {QStringLiteral("id")},
                      true};

// Every quoted identifier names a column, and the placeholders count the parameters.
void requireOnlyColumnsAndParameters(const QString& sql, const SqlParams& params)
{
    static const QRegularExpression identifier(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    QString rest = sql;
    for (auto match = identifier.globalMatch(sql); match.hasNext();) {
        const QString name = match.next().captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        require(notes.hasColumn(name));
    }
    rest.remove(identifier);
    static const QRegularExpression placeholder(QStringLiteral("\\$(\\d+)"));
    qsizetype highest = 0;
    for (auto match = placeholder.globalMatch(rest); match.hasNext();)
        highest = std::max<qsizetype>(highest, match.next().captured(1).toLongLong());
    require(highest == params.size());
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9 ,()$:<>=]*$"));
    require(allowed.match(rest).hasMatch());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QueryItems items = ApiRequest::parseQuery(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const RestQuery query(items, notes);
        SqlParams params;
        const QString sql = query.selectList() + query.whereClause(params) + query.orderAndPaging(params);
        requireOnlyColumnsAndParameters(sql, params);
    } catch (const RestError&) {
    }
    return 0;
}
