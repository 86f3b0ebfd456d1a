// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schema_installer.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

void SchemaInstaller::install(PgConnection& admin)
{
    admin.execScript(resourceText(QStringLiteral(":/sql/bootstrap.sql")));
    const QStringList migrations
        = QDir(QStringLiteral(":/migrations")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& fileName : migrations)
        applyMigration(admin, fileName);
    admin.execScript(resourceText(QStringLiteral(":/sql/realtime.sql")));
}

void SchemaInstaller::applyMigration(PgConnection& admin, const QString& fileName)
{
    const QString stem = fileName.chopped(4);
    const QString version = stem.section('_', 0, 0);
    const QString name = stem.section('_', 1);
    const PgResult applied
        = admin.exec(QStringLiteral("select 1 from supabase_migrations.schema_migrations where version = $1"), {version});
    if (applied.rows() > 0)
        return;
    try {
        PgTransaction transaction(admin);
        admin.execScript(resourceText(QStringLiteral(":/migrations/") + fileName));
        admin.exec(QStringLiteral("insert into supabase_migrations.schema_migrations (version, name) values ($1, $2)"),
                   {version, name});
        transaction.commit();
    } catch (const PgError& error) {
        throw std::runtime_error(QStringLiteral("migration %1 failed: %2").arg(fileName, error.message).toStdString());
    }
}

QString SchemaInstaller::resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing resource " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}
