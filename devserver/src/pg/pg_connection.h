// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

struct pg_conn;
struct pg_result;

// A failed statement, with the fields the server reports.
class PgError : public std::runtime_error {
public:
    PgError(QString sqlState, QString message, QString detail, QString hint);

    QString sqlState;
    QString message;
    QString detail;
    QString hint;
};

// The rows of one statement; values are text, a missing value is SQL NULL.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    int rows() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    QByteArray bytes(int row, int column) const;

private:
    pg_result* _result;
};

// One libpq connection. Every statement takes its values as bound parameters.
class PgConnection {
public:
    // `conninfo` is a libpq connection string or URI.
    explicit PgConnection(const QString& conninfo);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection();

    PgResult exec(const QString& sql, const QList<std::optional<QString>>& params = {});
    // Runs a script of several statements without parameters.
    void execScript(const QString& sql);

    int socket() const;
    // Reads what arrived on the socket and gives the payloads of pending notifications.
    // Throws when the connection is lost.
    QList<QString> takeNotifications(const QString& channel);

private:
    PgResult checked(pg_result* result);

    pg_conn* _conn;
};

// A transaction on a connection, rolled back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& db, const QString& begin = QStringLiteral("begin"));
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    ~PgTransaction();

    void commit();

private:
    PgConnection& _db;
    bool _open = true;
};
