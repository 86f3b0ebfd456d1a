// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pg/pg_connection.h"

// Prepares a database: the stand-in for the hosted service's schemas, then every project
// migration not yet recorded in supabase_migrations.schema_migrations, in file-name order,
// then the realtime change capture. Safe to run at every start.
class SchemaInstaller {
public:
    static void install(PgConnection& admin);

private:
    static void applyMigration(PgConnection& admin, const QString& fileName);
    static QString resourceText(const QString& path);
};
