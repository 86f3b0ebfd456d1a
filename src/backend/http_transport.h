// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "backend_config.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <chrono>
#include <utility>

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;
// Query parameters in order; values are percent-encoded on the way out, so "+" stays a plus.
using QueryList = QList<std::pair<QString, QString>>;

struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    QueryList query;
    QByteArray body;
    QByteArray contentType;
    HeaderList headers;
    // The user's access token; without one only the project key is sent.
    QString bearer;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool ok() const { return status >= 200 && status < 300; }
    // The body as a JSON object or array; throws BackendError when it is neither.
    QJsonValue json() const;
    // The service's error: its message and code when the body has them.
    [[noreturn]] void raise() const;
};

// Sends requests to the backend with the project key and a transfer timeout. A backend that is
// down, too slow or cut off becomes a BackendError with a readable message; any HTTP answer,
// error statuses included, is returned. Must outlive the tasks it hands out.
class HttpTransport {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{20000};

    explicit HttpTransport(BackendConfig config, std::chrono::milliseconds timeout = defaultTimeout);

    const BackendConfig& config() const { return _config; }
    QUrl url(const QString& path, const QueryList& query = {}) const;

    QCoro::Task<HttpResponse> send(HttpRequest request);
    // As send, and throws the service's error for a status outside 2xx.
    QCoro::Task<HttpResponse> expectOk(HttpRequest request);

private:
    BackendConfig _config;
    std::chrono::milliseconds _timeout;
    QNetworkAccessManager _network;
};
