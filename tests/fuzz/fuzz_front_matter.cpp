// The front-matter readers: the small reader for the usual shape of note files and the full YAML
// reader behind it. Whatever the small one accepts, the full one must read the same way.
#include "fuzz_input.h"
#include "models/front_matter.h"
#include "util/errors.h"

#include <optional>

namespace {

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
    if (simple)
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
