// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_client.h"
#include "http_transport.h"

#include <QByteArray>
#include <QString>
#include <QCoroTask>

// Objects of the backend's storage buckets as the signed-in user. Paths are "folder/name"; each
// segment is percent-encoded on the way out. Errors are BackendError with the service's message.
class StorageClient {
public:
    StorageClient(HttpTransport& transport, AuthClient& auth);

    // Replaces an object that already exists; the media type follows from the name's extension.
    QCoro::Task<> upload(QString bucket, QString path, QByteArray bytes);
    QCoro::Task<QByteArray> download(QString bucket, QString path);

    // "application/octet-stream" when the extension is unknown.
    static QByteArray mediaTypeFor(const QString& fileName);

private:
    HttpTransport& _transport;
    AuthClient& _auth;
};
