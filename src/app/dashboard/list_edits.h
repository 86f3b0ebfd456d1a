// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

#include <optional>

// One step that turns a list of keys into another while rows keep their identity: remove the rows
// first..last, insert the new list's rows first..last at first, or move the row `from` to `first`.
struct ListEdit {
    enum Kind { Remove, Insert, Move };
    Kind kind;
    int first;
    int last;
    int from = -1;

    bool operator==(const ListEdit&) const = default;
};

// The edits that turn `from` into `to` (keys unique in each list), applied in order: removals in
// runs from the end, then front to back inserts in runs and single moves. Nothing when more than
// `limit` edits would be needed; the caller then replaces the list whole.
std::optional<QList<ListEdit>> planListEdits(const QStringList& from, const QStringList& to, int limit);
// The same over keys that are small numbers, such as row numbers: they are compared without reading
// a text and looked up in a table as long as the largest of them.
std::optional<QList<ListEdit>> planListEdits(const QList<quintptr>& from, const QList<quintptr>& to, int limit);
