// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/caller.h"
#include "pg/pg_connection.h"

// A transaction that runs as the caller's role with the caller's claims set, the way the
// hosted Data API does, so that row-level security decides what the statements see.
// Rolled back unless committed.
class RoleTransaction {
public:
    enum class Access { ReadOnly, ReadWrite };

    RoleTransaction(PgConnection& db, const Caller& caller, const QString& method, const QString& path, Access access);
    RoleTransaction(const RoleTransaction&) = delete;
    RoleTransaction& operator=(const RoleTransaction&) = delete;

    PgResult exec(const QString& sql, const QList<std::optional<QString>>& params = {});
    void commit();

private:
    PgConnection& _db;
    PgTransaction _transaction;
};
