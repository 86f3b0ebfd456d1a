// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/front_matter.h"

// Resolves a plain (unquoted) YAML scalar by the YAML 1.2 core schema into its text form.
FrontMatter::Value resolvedPlain(const QString& raw);
// True when a plain scalar with this text reads as text: not null, a boolean or a number.
bool isPlainText(const QString& raw);
// A quoted scalar is always text.
FrontMatter::Value quotedValue(const QString& text);
