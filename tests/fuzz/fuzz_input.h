// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The fuzzer's bytes as the text a reader is given: files are decoded as UTF-8 before parsing,
// so invalid sequences become replacement characters as they would on the way in.
inline QString fuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Stops the run with the fuzzer's crash report when an invariant of the code under test fails.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
