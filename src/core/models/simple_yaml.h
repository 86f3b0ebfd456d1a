#pragma once

#include "models/front_matter.h"

#include <QHash>

#include <optional>

// Reads the narrow YAML that note files normally hold, one "key: value" per line where a value is
// a plain scalar, a double-quoted text or a flow list of those, and gives the same values as a
// full YAML parser. Anything outside that shape gives none, and the caller uses the full parser.
std::optional<QHash<QString, FrontMatter::Value>> readSimpleYaml(QStringView yaml);
