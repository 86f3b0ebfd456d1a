// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage_api.h"

#include "pg/role_transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

namespace {

const QString prefix = QStringLiteral("/storage/v1/object/");

// An answer in the storage service's error shape; every error but a server fault travels as
// HTTP 400 with the real status in the body.
class StorageError : public std::runtime_error {
public:
    StorageError(int status, QString code, QString error, QString message)
        : std::runtime_error(message.toStdString()), status(status), code(std::move(code)), error(std::move(error)),
          message(std::move(message))
    {}

    ApiResponse response() const
    {
        return ApiResponse::json(
            status >= 500 ? status : 400,
            QJsonObject{{"statusCode", QString::number(status)}, {"code", code}, {"error", error}, {"message", message}});
    }

    int status;
    QString code;
    QString error;
    QString message;
};

StorageError noSuchBucket()
{
    return StorageError(404, QStringLiteral("NoSuchBucket"), QStringLiteral("Bucket not found"),
                        QStringLiteral("Bucket not found"));
}

StorageError tooLarge()
{
    return StorageError(413, QStringLiteral("EntityTooLarge"), QStringLiteral("Payload too large"),
                        QStringLiteral("The object exceeded the maximum allowed size"));
}

StorageError noSuchKey()
{
    return StorageError(404, QStringLiteral("NoSuchKey"), QStringLiteral("not_found"), QStringLiteral("Object not found"));
}

StorageError fromDatabase(const PgError& error)
{
    if (error.sqlState == QLatin1String("42501"))
        return StorageError(403, QStringLiteral("AccessDenied"), QStringLiteral("Unauthorized"),
                            QStringLiteral("new row violates row-level security policy"));
    if (error.sqlState == QLatin1String("23505"))
        return StorageError(409, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"),
                            QStringLiteral("The resource already exists"));
    qWarning().noquote() << "storage: database error:" << error.message;
    return StorageError(500, QStringLiteral("DatabaseError"), QStringLiteral("internal"), QStringLiteral("Database error"));
}

StorageError invalidJwt(const Jwt::Rejected& rejected)
{
    return StorageError(403, QStringLiteral("AccessDenied"), QStringLiteral("Unauthorized"),
                        rejected.failure == Jwt::Failure::Expired ? QStringLiteral("\"exp\" claim timestamp check failed")
                                                                  : QStringLiteral("signature verification failed"));
}

void checkKey(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_/!.*'() &$=@;:+,?-]+$"));
    if (!allowed.match(name).hasMatch())
        throw StorageError(400, QStringLiteral("InvalidKey"), QStringLiteral("Invalid Input"),
                           QStringLiteral("Invalid key: %1").arg(name));
}

QString ownerOf(const Caller& caller) { return caller.isAnonymous() ? QString() : caller.userId(); }

std::optional<QString> nullIfEmpty(const QString& text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); }

} // namespace

StorageApi::StorageApi(PgConnection& db, PgConnection& admin, const CallerResolver& callers, QDir objectsDir)
    : _db(db), _admin(admin), _callers(callers), _objectsDir(std::move(objectsDir))
{}

ApiResponse StorageApi::objectTooLarge() { return tooLarge().response(); }

bool StorageApi::serves(const QString& path) const { return path.startsWith(prefix); }

ApiResponse StorageApi::handle(const ApiRequest& request)
{
    try {
        return dispatch(request);
    } catch (const StorageError& error) {
        return error.response();
    } catch (const PgError& error) {
        return fromDatabase(error).response();
    }
}

ApiResponse StorageApi::dispatch(const ApiRequest& request)
{
    const Target target = targetOf(request.path);
    if (target.bucket.isEmpty())
        throw noSuchBucket();
    const Caller caller = callerFor(request, target.route);
    const QString& method = request.method;
    if (target.name.isEmpty()) {
        if (method == QLatin1String("DELETE") && target.route == Route::Plain)
            return removeMany(request, caller, target.bucket);
        throw noSuchKey();
    }
    checkKey(target.name);
    if (method == QLatin1String("GET") || method == QLatin1String("HEAD"))
        return download(request, caller, target);
    if (target.route != Route::Plain)
        throw StorageError(405, QStringLiteral("InvalidRequest"), QStringLiteral("Method Not Allowed"),
                           QStringLiteral("Method Not Allowed"));
    if (method == QLatin1String("POST"))
        return upload(request, caller, target, request.header("x-upsert") == "true");
    if (method == QLatin1String("PUT"))
        return upload(request, caller, target, true);
    if (method == QLatin1String("DELETE"))
        return removeOne(request, caller, target);
    throw StorageError(405, QStringLiteral("InvalidRequest"), QStringLiteral("Method Not Allowed"),
                       QStringLiteral("Method Not Allowed"));
}

ApiResponse StorageApi::upload(const ApiRequest& request, const Caller& caller, const Target& target, bool upsert)
{
    const Bucket found = bucket(target.bucket, caller);
    const qint64 limit = found.fileSizeLimit > 0 ? std::min(found.fileSizeLimit, maxObjectSize) : maxObjectSize;
    if (request.body.size() > limit)
        throw tooLarge();
    const QByteArray contentType
        = request.header("content-type").isEmpty() ? QByteArray("application/octet-stream") : request.header("content-type");
    const QByteArray cacheControl
        = request.header("cache-control").isEmpty() ? QByteArray("no-cache") : request.header("cache-control");
    const QJsonObject metadata{{"eTag",
                                QStringLiteral("\"%1\"").arg(QString::fromLatin1(
                                    QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex()))},
                               {"size", request.body.size()},
                               {"mimetype", QString::fromUtf8(contentType)},
                               {"cacheControl", QString::fromUtf8(cacheControl)},
                               {"contentLength", request.body.size()},
                               {"httpStatusCode", 200}};
    const QString conflict = upsert ? QStringLiteral(" on conflict (bucket_id, name) do update set owner = excluded.owner,"
                                                     " owner_id = excluded.owner_id, metadata = excluded.metadata,"
                                                     " version = excluded.version, updated_at = now()")
                                    : QString();
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const QString objectId
        = transaction
              .exec(QStringLiteral("insert into storage.objects (bucket_id, name, owner, owner_id, metadata, version)"
                                   " values ($1, $2, $3::uuid, $3, $4::jsonb, gen_random_uuid()::text)%1 returning id")
                        .arg(conflict),
                    {target.bucket, target.name, nullIfEmpty(ownerOf(caller)),
                     QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact))})
              .text(0, 0);
    // Stored objects are the users' images: readable by this server's user only.
    QSaveFile file(filePath(objectId));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(request.body) != request.body.size() || !file.commit())
        throw StorageError(500, QStringLiteral("InternalError"), QStringLiteral("internal"),
                           QStringLiteral("The object could not be stored"));
    transaction.commit();
    return ApiResponse::json(200, QJsonObject{{"Id", objectId}, {"Key", target.bucket + '/' + target.name}});
}

ApiResponse StorageApi::download(const ApiRequest& request, const Caller& caller, const Target& target)
{
    const Bucket found = bucket(target.bucket, caller);
    const QString sql = QStringLiteral("select id, metadata ->> 'mimetype', metadata ->> 'cacheControl'"
                                       " from storage.objects where bucket_id = $1 and name = $2");
    std::optional<PgResult> row;
    if (target.route == Route::Public) {
        if (!found.isPublic)
            throw noSuchBucket();
        row = _admin.exec(sql, {target.bucket, target.name});
    } else {
        RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadOnly);
        row = transaction.exec(sql, {target.bucket, target.name});
        transaction.commit();
    }
    if (row->rows() == 0)
        throw noSuchKey();
    QFile file(filePath(row->text(0, 0)));
    if (!file.open(QIODevice::ReadOnly))
        throw noSuchKey();
    const QByteArray mimeType = row->isNull(0, 1) ? QByteArray("application/octet-stream") : row->bytes(0, 1);
    ApiResponse response{
        200, {{"Content-Type", mimeType}}, request.method == QLatin1String("HEAD") ? QByteArray() : file.readAll()};
    if (!row->isNull(0, 2))
        response.withHeader("Cache-Control", row->bytes(0, 2));
    return response;
}

ApiResponse StorageApi::removeOne(const ApiRequest& request, const Caller& caller, const Target& target)
{
    bucket(target.bucket, caller);
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const PgResult deleted
        = transaction.exec(QStringLiteral("delete from storage.objects where bucket_id = $1 and name = $2 returning id"),
                           {target.bucket, target.name});
    if (deleted.rows() == 0)
        throw noSuchKey();
    transaction.commit();
    QFile::remove(filePath(deleted.text(0, 0)));
    return ApiResponse::json(200, QJsonObject{{"message", "Successfully deleted"}});
}

ApiResponse StorageApi::removeMany(const ApiRequest& request, const Caller& caller, const QString& bucketId)
{
    bucket(bucketId, caller);
    const QJsonDocument body = QJsonDocument::fromJson(request.body);
    const QJsonValue prefixes = body.object().value("prefixes");
    if (!body.isObject() || !prefixes.isArray())
        throw StorageError(400, QStringLiteral("InvalidRequest"), QStringLiteral("Bad Request"),
                           QStringLiteral("body must have required property 'prefixes'"));
    RoleTransaction transaction(_db, caller, request.method, request.path, RoleTransaction::Access::ReadWrite);
    const PgResult deleted
        = transaction.exec(QStringLiteral("with _deleted as (delete from storage.objects where bucket_id = $1"
                                          " and name in (select jsonb_array_elements_text($2::jsonb)) returning *)"
                                          " select id, json_build_object('id', id, 'bucket_id', bucket_id, 'name', name,"
                                          " 'owner', owner, 'metadata', metadata, 'created_at', created_at,"
                                          " 'updated_at', updated_at)::text from _deleted"),
                           {bucketId, QString::fromUtf8(QJsonDocument(prefixes.toArray()).toJson(QJsonDocument::Compact))});
    transaction.commit();
    QJsonArray objects;
    for (int row = 0; row < deleted.rows(); ++row) {
        QFile::remove(filePath(deleted.text(row, 0)));
        objects.append(QJsonDocument::fromJson(deleted.bytes(row, 1)).object());
    }
    return ApiResponse::json(200, objects);
}

StorageApi::Target StorageApi::targetOf(const QString& path)
{
    QString rest = path.mid(prefix.size());
    Target target;
    if (rest.startsWith(QLatin1String("authenticated/"))) {
        target.route = Route::Authenticated;
        rest = rest.mid(14);
    } else if (rest.startsWith(QLatin1String("public/"))) {
        target.route = Route::Public;
        rest = rest.mid(7);
    }
    const qsizetype slash = rest.indexOf('/');
    target.bucket = slash < 0 ? rest : rest.left(slash);
    target.name = slash < 0 ? QString() : rest.mid(slash + 1);
    return target;
}

Caller StorageApi::callerFor(const ApiRequest& request, Route route) const
{
    if (route == Route::Public)
        return Caller::anonymous();
    const auto resolved = _callers.resolve(request);
    if (const auto* caller = std::get_if<Caller>(&resolved))
        return *caller;
    // The plain route treats a token it cannot use as no token at all.
    if (route == Route::Plain && request.method == QLatin1String("GET"))
        return Caller::anonymous();
    throw invalidJwt(std::get<Jwt::Rejected>(resolved));
}

StorageApi::Bucket StorageApi::bucket(const QString& id, const Caller& caller) const
{
    const PgResult row
        = _admin.exec(QStringLiteral("select public, coalesce(file_size_limit, 0) from storage.buckets where id = $1"), {id});
    if (row.rows() == 0)
        throw noSuchBucket();
    Bucket found{row.text(0, 0) == QLatin1String("t"), row.text(0, 1).toLongLong()};
    // A private bucket is invisible to anonymous callers.
    if (!found.isPublic && caller.isAnonymous())
        throw noSuchBucket();
    return found;
}

QString StorageApi::filePath(const QString& objectId) const { return _objectsDir.filePath(objectId); }
