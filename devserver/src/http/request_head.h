// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"

#include <QByteArray>
#include <optional>

// The request line and header fields of one HTTP request, read before its body. The reading
// follows QAbstractHttpServer's own: whitespace before the request line is skipped, lines end in
// LF or CRLF. Framing the hosted gateway refuses is marked `malformed`: Content-Length fields that
// disagree or are not plain decimal numbers, Transfer-Encoding beside Content-Length, and a
// Transfer-Encoding other than a single "chunked".
struct RequestHead {
    ApiRequest request; // method, path, query and headers; no body
    std::optional<qint64> contentLength;
    bool chunked = false;
    bool malformed = false;
    qsizetype size = 0; // bytes from the start of `bytes` to the end of the head

    bool hasBody() const { return chunked || contentLength.value_or(0) > 0; }

    // The head at the start of `bytes`; none while it has not ended there.
    static std::optional<RequestHead> parse(const QByteArray& bytes);
};
