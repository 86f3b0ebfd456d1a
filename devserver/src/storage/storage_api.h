// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"
#include "http/caller.h"
#include "pg/pg_connection.h"

#include <QDir>
#include <optional>

// The storage service under /storage/v1/object: upload, download and delete objects of a
// bucket. Each object is a row of storage.objects, written and read under the caller's role so
// that the bucket's policies decide, and a file named after the row's id below `objectsDir`.
class StorageApi : public ApiService {
public:
    // The project's global file size limit; a bucket may set a lower one.
    static constexpr qint64 maxObjectSize = 50 * 1024 * 1024;

    StorageApi(PgConnection& db, PgConnection& admin, const CallerResolver& callers, QDir objectsDir);

    // The answer to an object over the size limit.
    static ApiResponse objectTooLarge();

    bool serves(const QString& path) const override;
    ApiResponse handle(const ApiRequest& request) override;

private:
    struct Bucket {
        bool isPublic = false;
        qint64 fileSizeLimit = 0;
    };
    enum class Route { Plain, Authenticated, Public };
    struct Target {
        Route route = Route::Plain;
        QString bucket;
        QString name;
    };

    ApiResponse dispatch(const ApiRequest& request);
    ApiResponse upload(const ApiRequest& request, const Caller& caller, const Target& target, bool upsert);
    ApiResponse download(const ApiRequest& request, const Caller& caller, const Target& target);
    ApiResponse removeOne(const ApiRequest& request, const Caller& caller, const Target& target);
    ApiResponse removeMany(const ApiRequest& request, const Caller& caller, const QString& bucket);

    static Target targetOf(const QString& path);
    Caller callerFor(const ApiRequest& request, Route route) const;
    Bucket bucket(const QString& id, const Caller& caller) const;
    QString filePath(const QString& objectId) const;

    PgConnection& _db;
    PgConnection& _admin;
    const CallerResolver& _callers;
    QDir _objectsDir;
};
