#pragma once

#include "models/note.h"
#include "util/ordered_json.h"

#include <QJsonObject>

// The JSON document form of a note, as it travels to the backend: ten keys in a fixed order,
// times in the program's timestamp form, no file path.
namespace note_document {

OrderedJsonObject toSyncJson(const Note& note);

// Throws OmbrelError when "id" is missing or a value has the wrong kind; unreadable times fall back.
Note fromSyncJson(const QJsonObject& document);

} // namespace note_document
