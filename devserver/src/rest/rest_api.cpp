// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rest_api.h"

#include "pg/role_transaction.h"
#include "rest/rest_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

const QString prefix = QStringLiteral("/rest/v1/");

struct Preferences {
    bool representation = false;
    QString resolution;
};

Preferences preferencesOf(const ApiRequest& request)
{
    Preferences preferences;
    for (const QByteArray& item : request.header("prefer").split(',')) {
        const QByteArray preference = item.trimmed();
        if (preference == "return=representation")
            preferences.representation = true;
        else if (preference.startsWith("resolution="))
            preferences.resolution = QString::fromUtf8(preference.mid(11));
    }
    return preferences;
}

bool wantsSingleObject(const ApiRequest& request)
{
    return request.header("accept").contains("application/vnd.pgrst.object+json");
}

RestError jwtError(const Jwt::Rejected& rejected)
{
    if (rejected.failure == Jwt::Failure::Expired)
        return RestError(401, QStringLiteral("PGRST303"), QStringLiteral("JWT expired"));
    return RestError(401, QStringLiteral("PGRST301"),
                     rejected.failure == Jwt::Failure::BadSignature
                         ? QStringLiteral("JWSError JWSInvalidSignature")
                         : QStringLiteral("JWSError (CompactDecodeError Invalid number of parts: Expected 3 parts; got 1)"));
}

void checkProfile(const ApiRequest& request)
{
    for (const char* header : {"accept-profile", "content-profile"}) {
        const QByteArray profile = request.header(header);
        if (!profile.isEmpty() && profile != "public")
            throw RestError(406, QStringLiteral("PGRST106"), QStringLiteral("The schema must be one of the following: public"));
    }
}

ApiResponse singleObject(const QByteArray& array)
{
    const QJsonArray rows = QJsonDocument::fromJson(array).array();
    if (rows.size() != 1)
        throw RestError(406, QStringLiteral("PGRST116"), QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                        QStringLiteral("The result contains %1 rows").arg(rows.size()));
    return ApiResponse::json(200, rows.first().toObject())
        .withHeader("Content-Type", "application/vnd.pgrst.object+json; charset=utf-8");
}

// The body's rows as a JSON array text, and the union of their keys in order of appearance.
std::pair<QByteArray, QStringList> rowsOf(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    QJsonArray rows;
    if (document.isObject()) {
        rows.append(document.object());
    } else {
        rows = document.array();
        for (const QJsonValue& row : rows) {
            if (!row.isObject())
                throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
        }
    }
    QStringList keys;
    for (const QJsonValue& row : rows) {
        for (const QString& key : row.toObject().keys()) {
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    return {QJsonDocument(rows).toJson(QJsonDocument::Compact), keys};
}

QString quotedList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(quoteIdentifier(column));
    return quoted.join(QStringLiteral(", "));
}

QString conflictClause(const QString& resolution, const QStringList& target, const QStringList& columns)
{
    if (resolution == QLatin1String("ignore-duplicates"))
        return QStringLiteral(" on conflict (%1) do nothing").arg(quotedList(target));
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(QStringLiteral("%1 = excluded.%1").arg(quoteIdentifier(column)));
    return QStringLiteral(" on conflict (%1) do update set %2").arg(quotedList(target), assignments.join(", "));
}

} // namespace

RestApi::RestApi(PgConnection& db, const TableCatalog& catalog, const CallerResolver& callers)
    : _db(db), _catalog(catalog), _callers(callers)
{}

bool RestApi::serves(const QString& path) const { return path.startsWith(prefix); }

ApiResponse RestApi::handle(const ApiRequest& request)
{
    const auto resolved = _callers.resolve(request);
    if (const auto* rejected = std::get_if<Jwt::Rejected>(&resolved))
        return jwtError(*rejected).response().withHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    const Caller& caller = std::get<Caller>(resolved);
    try {
        return dispatch(request, caller);
    } catch (const RestError& error) {
        return error.response();
    } catch (const PgError& error) {
        return RestError::fromDatabase(error, caller.isAnonymous()).response();
    }
}

ApiResponse RestApi::dispatch(const ApiRequest& request, const Caller& caller)
{
    checkProfile(request);
    const QString tableName = request.path.mid(prefix.size());
    const auto table = _catalog.table(tableName);
    if (!table)
        throw RestError(404, QStringLiteral("PGRST205"),
                        QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(tableName));
    if (request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD"))
        return read(request, caller, *table);
    if (request.method == QLatin1String("POST"))
        return write(request, caller, *table);
    if (request.method == QLatin1String("PATCH"))
        return update(request, caller, *table);
    if (request.method == QLatin1String("DELETE"))
        return remove(request, caller, *table);
    throw RestError(405, QStringLiteral("PGRST117"), QStringLiteral("Unsupported HTTP method: %1").arg(request.method));
}

ApiResponse RestApi::read(const ApiRequest& request, const Caller& caller, const TableInfo& table)
{
    const RestQuery query(request.query, table);
    SqlParams params;
    const QString where = query.whereClause(params);
    const QString sql = QStringLiteral("select coalesce(json_agg(_row), '[]')::text from"
                                       " (select %1 from %2%3%4) _row")
                            .arg(query.selectList(), table.qualifiedName(), where, query.orderAndPaging(params));
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadOnly);
    const QByteArray rows = transaction.exec(sql, params).bytes(0, 0);
    transaction.commit();
    if (wantsSingleObject(request))
        return singleObject(rows);
    return ApiResponse::rawJson(200, request.method == QLatin1String("HEAD") ? QByteArray() : rows);
}

ApiResponse RestApi::write(const ApiRequest& request, const Caller& caller, const TableInfo& table)
{
    const RestQuery query(request.query, table);
    const Preferences preferences = preferencesOf(request);
    auto [rows, keys] = rowsOf(request.body);
    const QStringList columns = query.columns().isEmpty() ? keys : query.columns();
    for (const QString& column : columns) {
        if (!table.hasColumn(column))
            throw RestError(400, QStringLiteral("PGRST204"),
                            QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(column, table.name));
    }
    if (columns.isEmpty())
        return ApiResponse::empty(201);
    const QStringList target = query.onConflict().isEmpty() ? table.primaryKey : query.onConflict();
    const bool upsert = !preferences.resolution.isEmpty();
    const QString sql
        = QStringLiteral("with _written as (insert into %1 (%2) select %2 from jsonb_populate_recordset(null::%1, $1::jsonb)%3"
                         " returning %1.*, (xmax = 0) as _inserted)"
                         " select (select coalesce(json_agg(_row), '[]') from (select %4 from _written) _row)::text,"
                         " (select count(*) from _written where _inserted)")
              .arg(table.qualifiedName(), quotedList(columns),
                   upsert ? conflictClause(preferences.resolution, target, columns) : QString(), query.selectList());
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const PgResult result = transaction.exec(sql, {QString::fromUtf8(rows)});
    transaction.commit();
    const int status = upsert && result.text(0, 1) == QLatin1String("0") ? 200 : 201;
    if (!preferences.representation)
        return ApiResponse::empty(status);
    ApiResponse response = ApiResponse::rawJson(status, result.bytes(0, 0));
    if (upsert)
        response.withHeader("Preference-Applied", "resolution=" + preferences.resolution.toUtf8());
    return response;
}

// Sets the body's columns on every row that the filters select; with `return=representation`
// the changed rows come back, an empty list when no row matched.
ApiResponse RestApi::update(const ApiRequest& request, const Caller& caller, const TableInfo& table)
{
    const RestQuery query(request.query, table);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw RestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    const QStringList columns = document.object().keys();
    for (const QString& column : columns) {
        if (!table.hasColumn(column))
            throw RestError(400, QStringLiteral("PGRST204"),
                            QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(column, table.name));
    }
    const Preferences preferences = preferencesOf(request);
    if (columns.isEmpty())
        return preferences.representation ? ApiResponse::rawJson(200, "[]") : ApiResponse::empty(204);
    SqlParams params{QString::fromUtf8(request.body)};
    const QString where = query.whereClause(params);
    const QString sql
        = QStringLiteral("with _updated as (update %1 set (%2) = (select %2 from jsonb_populate_record(null::%1, $1::jsonb))"
                         "%3 returning %1.*)"
                         " select coalesce(json_agg(_row), '[]')::text from (select %4 from _updated) _row")
              .arg(table.qualifiedName(), quotedList(columns), where, query.selectList());
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const QByteArray rows = transaction.exec(sql, params).bytes(0, 0);
    transaction.commit();
    if (!preferences.representation)
        return ApiResponse::empty(204);
    if (wantsSingleObject(request))
        return singleObject(rows);
    return ApiResponse::rawJson(200, rows);
}

ApiResponse RestApi::remove(const ApiRequest& request, const Caller& caller, const TableInfo& table)
{
    const RestQuery query(request.query, table);
    SqlParams params;
    const QString sql = QStringLiteral("with _deleted as (delete from %1%2 returning *)"
                                       " select coalesce(json_agg(_row), '[]')::text from"
                                       " (select %3 from _deleted) _row")
                            .arg(table.qualifiedName(), query.whereClause(params), query.selectList());
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const QByteArray rows = transaction.exec(sql, params).bytes(0, 0);
    transaction.commit();
    if (!preferencesOf(request).representation)
        return ApiResponse::empty(204);
    return ApiResponse::rawJson(200, rows);
}
