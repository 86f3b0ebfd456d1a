// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rest_error.h"

#include <QJsonObject>

namespace {

QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }

int statusOfDatabaseError(const QString& state, bool anonymous)
{
    if (state == QLatin1String("42501"))
        return anonymous ? 401 : 403;
    if (state == QLatin1String("23505") || state == QLatin1String("23503"))
        return 409;
    if (state == QLatin1String("42883") || state == QLatin1String("42P01"))
        return 404;
    if (state == QLatin1String("25006"))
        return 405;
    const QString stateClass = state.left(2);
    if (stateClass == QLatin1String("08") || stateClass == QLatin1String("53"))
        return 503;
    if (stateClass == QLatin1String("22") || stateClass == QLatin1String("23") || stateClass == QLatin1String("42")
        || stateClass == QLatin1String("P0"))
        return 400;
    return 500;
}

} // namespace

RestError::RestError(int status, QString code, QString message, QString details, QString hint)
    : std::runtime_error(message.toStdString()), status(status), code(std::move(code)), message(std::move(message)),
      details(std::move(details)), hint(std::move(hint))
{}

RestError RestError::fromDatabase(const PgError& error, bool anonymous)
{
    return RestError(statusOfDatabaseError(error.sqlState, anonymous), error.sqlState, error.message, error.detail, error.hint);
}

ApiResponse RestError::response() const
{
    return ApiResponse::json(
        status, QJsonObject{{"code", code}, {"message", message}, {"details", textOrNull(details)}, {"hint", textOrNull(hint)}});
}
