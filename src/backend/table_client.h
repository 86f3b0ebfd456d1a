#pragma once

#include "auth_client.h"
#include "http_transport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QCoroTask>

#include <optional>

// Column equal to value; several filters must all hold.
using EqualityFilters = QList<std::pair<QString, QString>>;

// Rows of the backend's tables (schema public) as the signed-in user, or anonymously when nobody
// is signed in. Every call throws BackendError with the service's message when it fails.
class TableClient {
public:
    TableClient(HttpTransport& transport, AuthClient& auth);

    QCoro::Task<QJsonArray> select(QString table, QString columns, EqualityFilters filters);
    // At most one row; none when no row matches.
    QCoro::Task<std::optional<QJsonObject>> selectFirst(QString table, QString columns, EqualityFilters filters);
    // Inserts the row, or replaces the columns of the row with the same key.
    QCoro::Task<> upsert(QString table, QJsonObject row);
    // Deleting rows that do not exist succeeds.
    QCoro::Task<> remove(QString table, EqualityFilters filters);

private:
    QCoro::Task<HttpResponse> send(HttpRequest request);

    HttpTransport& _transport;
    AuthClient& _auth;
};
