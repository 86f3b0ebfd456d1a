// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The scanners of note bodies: tags, image links and the text left when both are taken out.
#include "fuzz_input.h"
#include "models/note.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = fuzzText(data, size);
    const QStringList tags = note_format::extractInlineTags(body);
    const QStringList images = note_format::extractInlineImages(body);
    const QString stripped = note_format::stripInlineTagsAndImages(body);
    for (const QString& tag : tags)
        require(!tag.isEmpty() && body.contains(tag));
    for (const QString& image : images)
        require(body.contains(image));
    require(stripped.size() <= body.size());
    return 0;
}
