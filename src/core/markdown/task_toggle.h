// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Ticking a task-list item in a note body. Items are counted from 0 in reading order, exactly as
// markdown::parse numbers them (Node::taskIndex), so the view and the body agree on which is which.
namespace markdown {

// Where an item's mark stands in the body (the character between "[" and "]", as a UTF-16 index)
// and what replaces it: "x" for an open item, " " for a done one ("x" or "X").
struct TaskMark {
    qsizetype position = 0;
    QChar replacement;
};

// None when the body has no task item with that index.
std::optional<TaskMark> taskMark(const QString& body, int taskIndex);

// The body with that one item's mark flipped; the body unchanged when there is no such item.
QString toggleTask(const QString& body, int taskIndex);

} // namespace markdown
