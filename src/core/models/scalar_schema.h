#pragma once

#include "models/front_matter.h"

// Resolves a plain (unquoted) YAML scalar by the YAML 1.2 core schema into its text form.
FrontMatter::Value resolvedPlain(const QString& raw);
// A quoted scalar is always text.
FrontMatter::Value quotedValue(const QString& text);
