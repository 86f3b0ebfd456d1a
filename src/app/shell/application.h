// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/startup.h"

#include <functional>

class QQuickWindow;

// One run of the application after the QGuiApplication exists: start-up, the root view in the
// window size and place of the last run, the event loop, and the end. The end is the same whether
// the window was closed or SIGTERM or SIGINT arrived: the window closes, the window's geometry is
// stored, and an open editor writes what it still holds when the screens go.
struct RunOptions {
    std::function<BackendSetup()> backend = &BackendSetup::forApplication;
    // Runs once the root view is shown (tests drive the screens from here).
    std::function<void(QQuickWindow&, Services&)> shown;
};

// Gives the process's exit code; start-up failures are reported on stderr with the code 1.
int runApplication(const RunOptions& options = {});
