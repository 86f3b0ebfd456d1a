// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The ISO 8601 reader: a time it reads is written in the program's own form, which reads back
// as the same time.
#include "fuzz_input.h"
#include "util/timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Timestamp> read = Timestamp::parse(fuzzText(data, size));
    if (!read)
        return 0;
    const std::optional<Timestamp> again = Timestamp::parse(read->toString());
    require(again && *again == *read);
    return 0;
}
