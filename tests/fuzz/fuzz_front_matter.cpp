// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The front-matter readers: the small reader for the usual shape of note files and the full YAML
// reader behind it. Whatever the small one accepts, the full one must read the same way, as long as
// the text is made of characters YAML allows at all: on control characters the small reader is
// more lenient than yaml-cpp, which stops at NUL and refuses the rest (see README.md).
#include "fuzz_input.h"
#include "models/front_matter.h"
#include "util/errors.h"

#include <algorithm>
#include <optional>

namespace {

// YAML's printable characters: tab, line breaks and everything but the C0 and C1 controls, DEL and
// the two non-characters at the end of the basic plane.
bool onlyYamlCharacters(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\t' || u == u'\n' || u == u'\r' || u == 0x85 || (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u < 0xfffe);
    });
}

std::optional<FrontMatter> fullRead(QStringView yaml)
{
    try {
        return FrontMatter::parseFull(yaml);
    } catch (const OmbrelError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    const FrontMatter::Split split = FrontMatter::split(text);
    const QStringView yaml = split.yaml.value_or(QStringView(text));
    const std::optional<FrontMatter> simple = FrontMatter::parseSimple(yaml);
    const std::optional<FrontMatter> full = fullRead(yaml);
    if (simple && onlyYamlCharacters(yaml))
        require(full && *simple == *full);
    if (full) {
        full->text(QStringLiteral("title"));
        full->isTrue(QStringLiteral("favorite"));
        try {
            full->textList(QStringLiteral("tags"));
        } catch (const OmbrelError&) {
        }
    }
    return 0;
}
