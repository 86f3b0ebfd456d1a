// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"
#include "http/caller.h"
#include "pg/pg_connection.h"
#include "pg/table_catalog.h"
#include "rest/rest_query.h"

// The Data API under /rest/v1: read, insert or upsert, update and delete rows of the public tables,
// each request in one transaction under the caller's role.
class RestApi : public ApiService {
public:
    RestApi(PgConnection& db, const TableCatalog& catalog, const CallerResolver& callers);

    bool serves(const QString& path) const override;
    ApiResponse handle(const ApiRequest& request) override;

private:
    ApiResponse dispatch(const ApiRequest& request, const Caller& caller);
    ApiResponse read(const ApiRequest& request, const Caller& caller, const TableInfo& table);
    ApiResponse write(const ApiRequest& request, const Caller& caller, const TableInfo& table);
    ApiResponse update(const ApiRequest& request, const Caller& caller, const TableInfo& table);
    ApiResponse remove(const ApiRequest& request, const Caller& caller, const TableInfo& table);

    PgConnection& _db;
    const TableCatalog& _catalog;
    const CallerResolver& _callers;
};
