// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/failure_report.h"

void FailureReport::report(const QString& what, const OmbrelError& error)
{
    emit reported(error.message().isEmpty() ? what + u'.' : what + QStringLiteral(": ") + error.message());
}
