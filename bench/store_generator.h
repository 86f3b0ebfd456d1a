// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the front matter of the generated notes is written: as this application writes it, or as
// other Markdown tools do (keys in another order, quoted values, tags and attachments as block
// lists, a comment).
enum class StoreForm { ours, otherTools };

// Writes a realistic data folder: `count` notes of 0.5–8 KB Markdown with 0–6 tags, every tenth
// with an image. Deterministic for a given seed. Returns the total bytes of the note files.
qint64 generateStore(const QString& rootDir, int count, StoreForm form = StoreForm::ours, quint32 seed = 42);
