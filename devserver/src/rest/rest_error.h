// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"
#include "pg/pg_connection.h"

#include <QString>
#include <stdexcept>

// An answer in the Data API's error shape: {"code","message","details","hint"}.
class RestError : public std::runtime_error {
public:
    RestError(int status, QString code, QString message, QString details = {}, QString hint = {});

    // The status the Data API gives a database error; `anonymous` callers get 401 for 42501.
    static RestError fromDatabase(const PgError& error, bool anonymous);

    ApiResponse response() const;

    int status;
    QString code;
    QString message;
    QString details;
    QString hint;
};
