// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/errors.h"

// A failed backend call. The message is for the user, in Swedish (see backend_messages.h); `status` is the HTTP status (0 when no
// answer came) and `code` the service's error code, when there is one.
class BackendError : public OmbrelError {
public:
    BackendError(const QString& message, int status = 0, QString code = {})
        : OmbrelError(message), _status(status), _code(std::move(code))
    {}

    int status() const { return _status; }
    const QString& code() const { return _code; }

private:
    int _status;
    QString _code;
};
