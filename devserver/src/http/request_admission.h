// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/caller.h"
#include "http/request_head.h"

#include <optional>

// What the server refuses on a request's head alone, before it reads any of the body: a head
// longer than the hosted gateway takes, framing it refuses, a body without a valid project key, and a body over the
// limit of its service (the storage service's object limit, or the limit for JSON requests).
class RequestAdmission {
public:
    static constexpr qsizetype maxHeadBytes = 16 * 1024;
    static constexpr qint64 maxJsonBody = 10 * 1024 * 1024;

    explicit RequestAdmission(const CallerResolver& callers);

    std::optional<ApiResponse> refusal(const RequestHead& head) const;

    static bool behindGateway(const QString& path);
    static qint64 bodyLimit(const QString& path);
    static ApiResponse headTooLarge();
    // Framing that two readers could take differently, which the gateway refuses.
    static ApiResponse badFraming();
    static ApiResponse bodyTooLarge(const QString& path);

private:
    const CallerResolver& _callers;
};
