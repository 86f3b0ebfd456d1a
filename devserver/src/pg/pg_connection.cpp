// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pg_connection.h"

#include <libpq-fe.h>
#include <vector>

PgError::PgError(QString sqlState, QString message, QString detail, QString hint)
    : std::runtime_error(message.toStdString()), sqlState(std::move(sqlState)), message(std::move(message)),
      detail(std::move(detail)), hint(std::move(hint))
{}

PgResult::PgResult(pg_result* result) : _result(result) {}

PgResult::PgResult(PgResult&& other) noexcept : _result(std::exchange(other._result, nullptr)) {}

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    std::swap(_result, other._result);
    return *this;
}

PgResult::~PgResult()
{
    if (_result)
        PQclear(_result);
}

int PgResult::rows() const { return PQntuples(_result); }

bool PgResult::isNull(int row, int column) const { return PQgetisnull(_result, row, column); }

QString PgResult::text(int row, int column) const { return QString::fromUtf8(bytes(row, column)); }

QByteArray PgResult::bytes(int row, int column) const
{
    return QByteArray(PQgetvalue(_result, row, column), PQgetlength(_result, row, column));
}

namespace {

QString field(pg_result* result, int code)
{
    const char* value = PQresultErrorField(result, code);
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

PgConnection::PgConnection(const QString& conninfo)
{
    const QByteArray info = conninfo.toUtf8();
    const char* keys[] = {"dbname", "application_name", "options", nullptr};
    const char* values[] = {info.constData(), "ombrel-devserver", "-c TimeZone=UTC", nullptr};
    _conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(_conn)).trimmed();
        PQfinish(_conn);
        throw PgError(QStringLiteral("08006"), message, {}, {});
    }
    // Notices (such as "already exists, skipping" from the idempotent bootstrap) are not errors.
    PQsetNoticeProcessor(
        _conn, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(_conn); }

PgResult PgConnection::exec(const QString& sql, const QList<std::optional<QString>>& params)
{
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    storage.reserve(params.size());
    for (const auto& param : params) {
        if (param) {
            storage.push_back(param->toUtf8());
            values.push_back(storage.back().constData());
        } else {
            values.push_back(nullptr);
        }
    }
    return checked(
        PQexecParams(_conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

void PgConnection::execScript(const QString& sql) { checked(PQexec(_conn, sql.toUtf8().constData())); }

int PgConnection::socket() const { return PQsocket(_conn); }

QList<QString> PgConnection::takeNotifications(const QString& channel)
{
    QList<QString> payloads;
    if (PQconsumeInput(_conn) == 0)
        throw PgError(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(_conn)).trimmed(), {}, {});
    while (PGnotify* notify = PQnotifies(_conn)) {
        if (QString::fromUtf8(notify->relname) == channel)
            payloads.append(QString::fromUtf8(notify->extra));
        PQfreemem(notify);
    }
    return payloads;
}

PgResult PgConnection::checked(pg_result* result)
{
    const auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return PgResult(result);
    PgError error(field(result, PG_DIAG_SQLSTATE),
                  result ? field(result, PG_DIAG_MESSAGE_PRIMARY) : QString::fromUtf8(PQerrorMessage(_conn)).trimmed(),
                  field(result, PG_DIAG_MESSAGE_DETAIL), field(result, PG_DIAG_MESSAGE_HINT));
    PQclear(result);
    throw error;
}

PgTransaction::PgTransaction(PgConnection& db, const QString& begin) : _db(db) { _db.exec(begin); }

PgTransaction::~PgTransaction()
{
    if (!_open)
        return;
    try {
        _db.exec(QStringLiteral("rollback"));
    } catch (const PgError&) {
        // The connection is gone; there is nothing left to roll back.
    }
}

void PgTransaction::commit()
{
    _open = false;
    _db.exec(QStringLiteral("commit"));
}
