// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/caller.h"
#include "pg/pg_connection.h"
#include "realtime/change_binding.h"
#include "realtime/change_feed.h"

// Decides whether a change reaches a subscriber: the binding's event, table and filter must
// match, and the subscriber must be allowed to read the row under its own role and claims, as
// row-level security says: the new row of an insert or update, the old row of a delete.
class ChangeAuthorizer {
public:
    ChangeAuthorizer(PgConnection& db, PgConnection& admin);

    bool matches(const ChangeBinding& binding, const TableChange& change);
    // False when the filter's value cannot be read as a value of its column's type.
    bool filterIsValid(const ChangeBinding& binding);
    bool mayRead(const Caller& caller, const TableInfo& table, const TableChange& change);

private:
    bool mayReadCurrentRow(const Caller& caller, const TableInfo& table, const QJsonObject& row);
    bool mayReadDeletedRow(const Caller& caller, const TableInfo& table, const QJsonObject& row);
    void copySelectPolicies(const TableInfo& table, const QString& shadow);
    bool filterHolds(const ChangeBinding& binding, const QJsonObject& row);

    PgConnection& _db;
    PgConnection& _admin;
};
