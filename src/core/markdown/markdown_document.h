// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

// A note body as a tree of Markdown blocks and spans: CommonMark with tables, task lists,
// strikethrough and autolinks, parsed by md4c. Raw HTML is never recognised: it stays text. Link
// and image targets are kept as written (entities decoded); whether they may be followed is for
// link_rules to decide. The tree is at most maxDepth levels deep: containers nested deeper are
// flattened into their ancestor, so hostile nesting cannot exhaust the stack of a reader.
namespace markdown {

enum class NodeKind {
    document,
    paragraph,
    heading,
    quote,
    bulletList,
    orderedList,
    listItem,
    codeBlock,
    rule,
    table,
    tableRow,
    tableCell,
    text,
    emphasis,
    strong,
    strikethrough,
    code,
    link,
    image,
    lineBreak,
};

enum class TaskState { none, open, done };
enum class CellAlign { none, left, center, right };

struct Node {
    NodeKind kind = NodeKind::document;
    // heading: 1–6; orderedList: the first number
    int level = 0;
    // text, code, codeBlock: the text; image: the alternative text
    QString text;
    // link, image: the target; codeBlock: the info string's first word
    QString target;
    // listItem only
    TaskState task = TaskState::none;
    // listItem of a task: its place among the body's task items, counted from 0 in reading order
    int taskIndex = -1;
    // tableCell only
    bool header = false;
    CellAlign align = CellAlign::none;
    std::vector<Node> children;
};

constexpr int maxDepth = 48;

// Never fails: every text is some Markdown document.
Node parse(const QString& body);

// The text of a node and its descendants with the markup left out, as an image's alternative text
// or a link's label reads.
QString plainText(const Node& node);

} // namespace markdown
