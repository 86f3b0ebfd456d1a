// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "role_transaction.h"

#include <QJsonDocument>

RoleTransaction::RoleTransaction(PgConnection& db, const Caller& caller, const QString& method, const QString& path,
                                 Access access)
    : _db(db), _transaction(db,
                            access == Access::ReadOnly ? QStringLiteral("begin isolation level read committed read only")
                                                       : QStringLiteral("begin isolation level read committed"))
{
    _db.exec(QStringLiteral("select set_config('role', $1, true),"
                            " set_config('request.jwt.claims', $2, true),"
                            " set_config('request.method', $3, true),"
                            " set_config('request.path', $4, true)"),
             {caller.role, QString::fromUtf8(QJsonDocument(caller.claims).toJson(QJsonDocument::Compact)), method, path});
}

PgResult RoleTransaction::exec(const QString& sql, const QList<std::optional<QString>>& params) { return _db.exec(sql, params); }

void RoleTransaction::commit() { _transaction.commit(); }
