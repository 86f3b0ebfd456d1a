// The devserver's reader of request heads, which sees every byte a client sends before anything
// else does: any bytes either leave the head unfinished or read as one.
#include "fuzz_input.h"
#include "http/request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<RequestHead> head = RequestHead::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (head)
        require(head->contentLength.value_or(0) >= 0);
    return 0;
}
