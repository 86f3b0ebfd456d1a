// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_setup.h"

#include "shell/startup.h"

void QuickSetup::applicationAvailable() { loadBundledFonts(); }

void QuickSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    // The previous file's fixture goes first, so two never share the process's environment.
    _fixture.reset();
    _fixture = _make();
    _fixture->installInto(*engine);
}

void QuickSetup::cleanupTestCase() { _fixture.reset(); }
