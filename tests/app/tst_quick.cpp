// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_setup.h"

#include <QtQuickTest>

// Gives the QML tests the application's real state over an empty temporary data folder.
QUICK_TEST_MAIN_WITH_SETUP(shell, QuickSetupFor<AppHarness>)
