// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/task_toggle.h"

#include "markdown/md4c_text.h"

#include <md4c.h>

namespace markdown {

namespace {

// Finds the wanted item's mark while md4c walks the blocks; the walk stops once it is found.
struct MarkSearch {
    int wanted;
    int seen = 0;
    std::optional<MD_OFFSET> offset;
    char mark = ' ';
};

int enterBlock(MD_BLOCKTYPE type, void* detail, void* userdata)
{
    if (type != MD_BLOCK_LI)
        return 0;
    const auto& item = *static_cast<MD_BLOCK_LI_DETAIL*>(detail);
    auto& search = *static_cast<MarkSearch*>(userdata);
    if (!item.is_task || search.seen++ != search.wanted)
        return 0;
    search.offset = item.task_mark_offset;
    search.mark = item.task_mark;
    return 1;
}

// The UTF-16 length of the first `bytes` bytes of valid UTF-8: one unit per character, two for
// the characters beyond the basic plane.
qsizetype utf16Length(const QByteArray& utf8, MD_OFFSET bytes)
{
    qsizetype units = 0;
    for (MD_OFFSET i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

std::optional<TaskMark> taskMark(const QString& body, int taskIndex)
{
    if (taskIndex < 0)
        return std::nullopt;
    MarkSearch search{.wanted = taskIndex};
    MD_PARSER parser{};
    parser.flags = md4c_text::parserFlags;
    parser.enter_block = enterBlock;
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; };
    const QByteArray utf8 = body.toUtf8();
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &search);
    if (!search.offset)
        return std::nullopt;
    return TaskMark{utf16Length(utf8, *search.offset), search.mark == ' ' ? QChar(u'x') : QChar(u' ')};
}

QString toggleTask(const QString& body, int taskIndex)
{
    const std::optional<TaskMark> mark = taskMark(body, taskIndex);
    if (!mark)
        return body;
    QString toggled = body;
    toggled[mark->position] = mark->replacement;
    return toggled;
}

} // namespace markdown
