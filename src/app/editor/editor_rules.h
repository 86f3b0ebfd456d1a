// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/timestamp.h"

#include <QString>

// The editor's pure rules: how typed tag text is cleaned, how the age of the last save reads, and
// which dropped files count as images.
namespace editor_rules {

// Trims, drops one leading "#", turns every character outside [A-Za-z0-9_-/] into "-" and cuts the
// dashes at both ends. Letter case stays; the result may be empty.
QString normaliseTag(const QString& typed);

// "sparat just nu" below a minute (and for times in the future), as the cards' age says "just nu",
// then whole minutes, hours and days: "sparat 5m sedan", "sparat 3h sedan", "sparat 2d sedan".
QString relativeTime(Timestamp saved, Timestamp now);

// True for paths ending in .png, .jpg, .jpeg, .gif, .webp or .bmp in any letter case.
bool isImagePath(const QString& path);

} // namespace editor_rules
