// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// The title of a conflict copy: the note's title (or the title of a note without one) followed by
// " (konflikt ÅÅÅÅ-MM-DD TT.MM)" in local time, such as "Inköp (konflikt 2026-12-17 14.05)".
QString conflictCopyTitle(const QString& title, const QDateTime& when);
