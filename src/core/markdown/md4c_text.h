// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <md4c.h>

#include <QString>

// What md4c hands over, turned into text: its attributes (link and image targets) and entities,
// decoded as CommonMark says.
namespace markdown::md4c_text {

// The flags every reader of a note body uses, so they all see the same document: GitHub's dialect
// (tables, task lists, strikethrough, autolinks) with raw HTML left as text.
constexpr unsigned parserFlags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;

// "&amp;", "&#228;", "&#xE4;" as the character they name; an unknown name stays as written.
QString decodeEntity(QStringView entity);

QString attribute(const MD_ATTRIBUTE& attribute);

} // namespace markdown::md4c_text
