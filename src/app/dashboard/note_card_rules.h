// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"
#include "util/timestamp.h"

#include <QString>

// The rules a note card is drawn by that need more than QML: the note's age as a short Swedish text
// and the image the card shows.
namespace note_card {

// "just nu", then whole minutes, hours, days, months of 30 days and years of 365 days: 5m, 3h, 12d,
// 2mån, 1å. A time in the future reads "just nu".
QString relativeTime(const Timestamp& modifiedAt, const Timestamp& now);

// The local file of the note's first attachment, resolved against the notes folder, when that file
// exists; empty otherwise. Only the first attachment is tried, and a web link gives no image.
QString firstImagePath(const Note& note, const QString& notesDir);

} // namespace note_card
