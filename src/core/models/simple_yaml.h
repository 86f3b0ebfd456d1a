// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/front_matter.h"

#include <QHash>

#include <optional>

// Reads the YAML that note files hold, as this application and other Markdown tools write it, and
// gives the same values as a full YAML parser. A block is a mapping of one "key: value" a line, in
// any order; a value is a plain scalar, a double-quoted text (with the usual escapes), a
// single-quoted text, a flow list of those on one line, or nothing followed by a block list of
// "- item" lines; comments and blank lines may stand anywhere. Anything outside that shape gives
// none, and the caller uses the full parser.
std::optional<QHash<QString, FrontMatter::Value>> readSimpleYaml(QStringView yaml);
