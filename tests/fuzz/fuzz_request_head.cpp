// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The devserver's readers of what a client sends before anything else sees it: the request head,
// and the framing of a chunked body. Any bytes either leave the head unfinished or read as one; a
// body reads the same whether its bytes arrive at once or in two pieces.
#include "fuzz_input.h"
#include "http/chunked_body.h"
#include "http/request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<RequestHead> head = RequestHead::parse(bytes);
    if (!head)
        return 0;
    require(head->contentLength.value_or(0) >= 0);
    require(head->size > 0 && head->size <= bytes.size());
    require(!(head->chunked && head->contentLength && !head->malformed));
    const QByteArrayView body = QByteArrayView(bytes).sliced(head->size);
    constexpr qint64 limit = 1024;
    ChunkedBody whole(limit);
    const ChunkedBody::Verdict atOnce = whole.feed(body);
    ChunkedBody pieces(limit);
    const qsizetype split = body.isEmpty() ? 0 : qsizetype(data[0]) % body.size();
    ChunkedBody::Verdict inPieces = pieces.feed(body.first(split));
    if (inPieces == ChunkedBody::Verdict::Incomplete)
        inPieces = pieces.feed(body.sliced(split));
    require(atOnce == inPieces);
    return 0;
}
