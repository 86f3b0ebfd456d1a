// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkReply>
#include <QString>

// The backend's failures in the user's language. The service writes its messages in English; the
// ones a user can meet are given in Swedish here, and the original is written to the log.
namespace backend_messages {

// An error answer: the HTTP status, the service's error code and its message (either may be empty).
QString forAnswer(int status, const QString& code, const QString& message);
// No answer at all: why the request did not reach the server.
QString forNetworkError(QNetworkReply::NetworkError error, const QString& original);
// A refresh token the backend refused, which has ended the session: the whole sentence for the user.
QString forEndedSession(int status, const QString& code);

} // namespace backend_messages
