#pragma once

#include "models/note.h"

#include <QString>

#include <optional>

// What the dashboard shows: the trash or the live notes, narrowed to favourites or one tag, then
// searched.
struct NoteFilter {
    QString query;
    std::optional<QString> activeTag;
    bool favoritesOnly = false;
    bool showTrash = false;

    NoteList apply(const NoteList& all) const;
};
