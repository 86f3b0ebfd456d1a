// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_fixture.h"
#include "quick_setup.h"

#include <QtQuickTest>

// Gives every QML test file the application state and theme over the fixture's data folder, and
// the fixture itself as `Fixture` (import Ombrel.Testing).
QUICK_TEST_MAIN_WITH_SETUP(editor, QuickSetupFor<EditorFixture>)
