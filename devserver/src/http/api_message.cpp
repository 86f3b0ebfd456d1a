// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "api_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

QString ApiRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

QueryItems ApiRequest::parseQuery(const QByteArray& rawQuery)
{
    QueryItems items;
    for (QByteArray part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        part.replace('+', ' ');
        const qsizetype equals = part.indexOf('=');
        const QByteArray key = equals < 0 ? part : part.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : part.mid(equals + 1);
        items.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
    }
    return items;
}

ApiResponse ApiResponse::json(int status, const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return rawJson(status, document.toJson(QJsonDocument::Compact));
}

ApiResponse ApiResponse::rawJson(int status, QByteArray body)
{
    return ApiResponse{status, {{"Content-Type", "application/json; charset=utf-8"}}, std::move(body)};
}

ApiResponse ApiResponse::empty(int status) { return ApiResponse{status, {}, {}}; }

ApiResponse& ApiResponse::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}
