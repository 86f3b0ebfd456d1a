// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

using QueryItems = QList<std::pair<QString, QString>>;

// One HTTP request as the services see it: header names in lower case, the query string
// split into its items in order, '+' read as a space as PostgREST does.
struct ApiRequest {
    QString method;
    QString path;
    QueryItems query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QHostAddress peer;

    QByteArray header(const QByteArray& lowerCaseName) const { return headers.value(lowerCaseName); }
    QString queryValue(const QString& name) const;

    static QueryItems parseQuery(const QByteArray& rawQuery);
};

struct ApiResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static ApiResponse json(int status, const QJsonValue& value);
    static ApiResponse rawJson(int status, QByteArray body);
    static ApiResponse empty(int status);
    ApiResponse& withHeader(QByteArray name, QByteArray value);
};

// A route that can serve some of the paths of the server.
class ApiService {
public:
    virtual ~ApiService() = default;
    virtual bool serves(const QString& path) const = 0;
    virtual ApiResponse handle(const ApiRequest& request) = 0;
};
