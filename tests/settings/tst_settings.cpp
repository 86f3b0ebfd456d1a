// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_setup.h"
#include "settings_fixture.h"

#include <QtQuickTest>

// Gives every QML test file the application state, the theme and the fixture itself.
QUICK_TEST_MAIN_WITH_SETUP(settings, QuickSetupFor<SettingsFixture>)
