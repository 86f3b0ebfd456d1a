// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage_client.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

QString encodedPath(const QString& bucket, const QString& path)
{
    QStringList segments{QString::fromLatin1(QUrl::toPercentEncoding(bucket))};
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts))
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return segments.join(u'/');
}

} // namespace

StorageClient::StorageClient(HttpTransport& transport, AuthClient& auth) : _transport(transport), _auth(auth) {}

QCoro::Task<> StorageClient::upload(QString bucket, QString path, QByteArray bytes)
{
    const QString token = co_await _auth.accessToken();
    const HeaderList headers{{"x-upsert", "true"}, {"cache-control", "max-age=3600"}};
    HttpRequest request{.method = "POST",
                        .path = QStringLiteral("/storage/v1/object/") + encodedPath(bucket, path),
                        .body = bytes,
                        .contentType = mediaTypeFor(path),
                        .headers = headers,
                        .bearer = token};
    co_await _transport.expectOk(std::move(request));
}

QCoro::Task<QByteArray> StorageClient::download(QString bucket, QString path)
{
    const QString token = co_await _auth.accessToken();
    HttpRequest request{.path = QStringLiteral("/storage/v1/object/authenticated/") + encodedPath(bucket, path), .bearer = token};
    const HttpResponse response = co_await _transport.expectOk(std::move(request));
    co_return response.body;
}

QByteArray StorageClient::mediaTypeFor(const QString& fileName)
{
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("png"), "image/png"},     {QStringLiteral("jpg"), "image/jpeg"},  {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("gif"), "image/gif"},     {QStringLiteral("webp"), "image/webp"}, {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("svg"), "image/svg+xml"}, {QStringLiteral("heic"), "image/heic"}, {QStringLiteral("avif"), "image/avif"},
        {QStringLiteral("tif"), "image/tiff"},    {QStringLiteral("tiff"), "image/tiff"}, {QStringLiteral("ico"), "image/x-icon"},
    };
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}
