// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_client.h"
#include "http_transport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QCoroTask>

#include <optional>

// Column equal to value; several filters must all hold.
using EqualityFilters = QList<std::pair<QString, QString>>;

// Column greater than a number, ordered by that column, at most `limit` rows: one page of a
// catch-up by cursor.
struct PageAfter {
    QString column;
    qint64 above = 0;
    int limit = 0;
};

// Rows of the backend's tables (schema public) as the signed-in user, or anonymously when nobody
// is signed in. Every call throws BackendError with the service's message when it fails. A call
// that the service answers with 401 (an expired token, or one signed with a secret it no longer
// uses) refreshes the session once and is sent again.
class TableClient {
public:
    TableClient(HttpTransport& transport, AuthClient& auth);

    QCoro::Task<QJsonArray> select(QString table, QString columns, EqualityFilters filters);
    QCoro::Task<QJsonArray> selectPage(QString table, QString columns, EqualityFilters filters, PageAfter page);
    // At most one row; none when no row matches.
    QCoro::Task<std::optional<QJsonObject>> selectFirst(QString table, QString columns, EqualityFilters filters);
    // Inserts the row, or replaces the columns of the row with the same key.
    QCoro::Task<> upsert(QString table, QJsonObject row);
    // Inserts the rows, all or none (a row whose key exists fails the call with 409); the written
    // rows come back with the given columns.
    QCoro::Task<QJsonArray> insert(QString table, QJsonArray newRows, QString columns);
    // Sets the row's columns on the rows the filters select; the changed rows come back with the
    // given columns, none when no row matched.
    QCoro::Task<QJsonArray> update(QString table, EqualityFilters filters, QJsonObject row, QString columns);
    // Deleting rows that do not exist succeeds; the deleted rows come back with the given columns.
    QCoro::Task<QJsonArray> remove(QString table, EqualityFilters filters, QString columns = QStringLiteral("id"));

private:
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> sendOnce(HttpRequest request);

    HttpTransport& _transport;
    AuthClient& _auth;
};
