#pragma once

#include <QString>

// Writes a realistic data folder: `count` notes of 0.5–8 KB Markdown with 0–6 tags, every tenth
// with an image. Deterministic for a given seed. Returns the total bytes of the note files.
qint64 generateStore(const QString& rootDir, int count, quint32 seed = 42);
