#pragma once

#include "http/api_message.h"

#include <QByteArray>
#include <optional>

// The request line and header fields of one HTTP request, read before its body. The reading
// follows QAbstractHttpServer's own: whitespace before the request line is skipped, lines end in
// LF or CRLF, the first Content-Length and Transfer-Encoding fields count.
struct RequestHead {
    ApiRequest request; // method, path, query and headers; no body
    std::optional<qint64> contentLength;
    bool chunked = false;

    bool hasBody() const { return chunked || contentLength.value_or(0) > 0; }

    // The head at the start of `bytes`; none while it has not ended there.
    static std::optional<RequestHead> parse(const QByteArray& bytes);
};
