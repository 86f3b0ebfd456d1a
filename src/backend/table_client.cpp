// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_client.h"

#include "backend_error.h"

#include <QJsonDocument>

namespace {

// Every table is reached under the same REST prefix, so a table "notes" becomes "/rest/v1/notes".
QString tablePath(const QString& table) { return QStringLiteral("/rest/v1/") + table; }

// Builds the query items shared by all calls: for columns "id, title" and a filter user_id=abc
// this gives select=id,title and user_id=eq.abc, in that order. Empty columns add no select item.
QueryList query(const QString& columns, const EqualityFilters& filters)
{
    QueryList items;
    // Spaces are stripped so column lists may be written readably by callers.
    if (!columns.isEmpty())
        items.append({QStringLiteral("select"), QString(columns).remove(u' ')});
    for (const auto& [column, value] : filters)
        items.append({column, QStringLiteral("eq.") + value});
    return items;
}

// The schema is the service's default one, so no Accept-Profile or Content-Profile header is sent.
HeaderList representationHeaders() { return {{"Prefer", "return=representation"}}; }

// Every call that reads a body expects a JSON array of rows; any other shape throws a BackendError
// carrying the response's HTTP status.
QJsonArray rows(const HttpResponse& response)
{
    const QJsonValue json = response.json();
    if (!json.isArray())
        throw BackendError(QStringLiteral("Servern svarade inte med en lista av rader"), response.status);
    return json.toArray();
}

} // namespace

TableClient::TableClient(HttpTransport& transport, AuthClient& auth) : _transport(transport), _auth(auth) {}

QCoro::Task<QJsonArray> TableClient::select(QString table, QString columns, EqualityFilters filters)
{
    // Without a method the request takes the transport's default, used here as a plain read.
    HttpRequest request{.path = tablePath(table), .query = query(columns, filters)};
    const HttpResponse response = co_await send(std::move(request));
    co_return rows(response);
}

QCoro::Task<QJsonArray> TableClient::selectPage(QString table, QString columns, EqualityFilters filters, PageAfter page)
{
    QueryList items = query(columns, filters);
    // Only rows whose page column is strictly above page.above are asked for, in ascending order:
    // with above 42 and limit 500 the query adds column=gt.42, order=column.asc and limit=500, so
    // the largest value of one page can serve as the next page's above.
    items.append({page.column, QStringLiteral("gt.%1").arg(page.above)});
    items.append({QStringLiteral("order"), page.column + QStringLiteral(".asc")});
    items.append({QStringLiteral("limit"), QString::number(page.limit)});
    HttpRequest request{.path = tablePath(table), .query = items};
    const HttpResponse response = co_await send(std::move(request));
    co_return rows(response);
}

QCoro::Task<std::optional<QJsonObject>> TableClient::selectFirst(QString table, QString columns, EqualityFilters filters)
{
    QueryList items = query(columns, filters);
    // Limit 1 is appended after the filters; an empty result becomes nullopt rather than an error.
    items.append({QStringLiteral("limit"), QStringLiteral("1")});
    HttpRequest request{.path = tablePath(table), .query = items};
    const HttpResponse response = co_await send(std::move(request));
    const QJsonArray found = rows(response);
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first().toObject();
}

QCoro::Task<> TableClient::upsert(QString table, QJsonObject row)
{
    // The row is merged into an existing one with the same key, and nothing is returned, so the
    // response body is not read.
    const HeaderList headers{{"Prefer", "resolution=merge-duplicates,return=minimal"}};
    HttpRequest request{.method = "POST",
                        .path = tablePath(table),
                        .body = QJsonDocument(row).toJson(QJsonDocument::Compact),
                        .contentType = "application/json",
                        .headers = headers};
    co_await send(std::move(request));
}

QCoro::Task<QJsonArray> TableClient::insert(QString table, QJsonArray newRows, QString columns)
{
    // The columns only narrow the returned representation; the filter list is empty because an
    // insert targets no existing rows.
    HttpRequest request{.method = "POST",
                        .path = tablePath(table),
                        .query = query(columns, {}),
                        .body = QJsonDocument(newRows).toJson(QJsonDocument::Compact),
                        .contentType = "application/json",
                        .headers = representationHeaders()};
    const HttpResponse response = co_await send(std::move(request));
    co_return rows(response);
}

QCoro::Task<QJsonArray> TableClient::update(QString table, EqualityFilters filters, QJsonObject row, QString columns)
{
    HttpRequest request{.method = "PATCH",
                        .path = tablePath(table),
                        .query = query(columns, filters),
                        .body = QJsonDocument(row).toJson(QJsonDocument::Compact),
                        .contentType = "application/json",
                        .headers = representationHeaders()};
    const HttpResponse response = co_await send(std::move(request));
    co_return rows(response);
}

QCoro::Task<QJsonArray> TableClient::remove(QString table, EqualityFilters filters, QString columns)
{
    HttpRequest request{
        .method = "DELETE", .path = tablePath(table), .query = query(columns, filters), .headers = representationHeaders()};
    const HttpResponse response = co_await send(std::move(request));
    co_return rows(response);
}

// Sends once and, only on a 401, refreshes the session and sends exactly one more time; any other
// error, and a failure of the second attempt, reaches the caller.
QCoro::Task<HttpResponse> TableClient::send(HttpRequest request)
{
    try {
        // The request is passed as a copy here so that the retry below still has it to move.
        co_return co_await sendOnce(request);
    } catch (const BackendError& error) {
        if (error.status() != 401)
            throw;
    }
    // A refresh that the service refuses ends the session and throws its reason here.
    co_await _auth.refresh();
    co_return co_await sendOnce(std::move(request));
}

QCoro::Task<HttpResponse> TableClient::sendOnce(HttpRequest request)
{
    // The token is read anew on each attempt, so the retry after a refresh carries the refreshed
    // token.
    request.bearer = co_await _auth.accessToken();
    co_return co_await _transport.expectOk(std::move(request));
}
