// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard_fixture.h"
#include "quick_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(dashboard, QuickSetupFor<DashboardFixture>)
