// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup_report.h"

#include "shell/app_state.h"

#include <QQuickWindow>

#include <chrono>
#include <cstdio>

bool StartupReport::wanted() { return !qEnvironmentVariableIsEmpty("OMBREL_REPORT_STARTUP"); }

StartupReport::StartupReport(QQuickWindow& window, AppState& state, QObject* parent)
    : QObject(parent), _state(state), _navigation(window.findChild<QObject*>(QStringLiteral("navigation")))
{
    connect(&window, &QQuickWindow::frameSwapped, this, &StartupReport::_onFrameSwapped, Qt::DirectConnection);
    connect(&state, &AppState::notesChanged, this, &StartupReport::_onStateChanged);
    if (_navigation)
        connect(_navigation, SIGNAL(currentItemChanged()), this, SLOT(_onScreenChanged()));
    _onStateChanged();
}

void StartupReport::_onFrameSwapped()
{
    if (!_firstFrameReported.exchange(true))
        _print("first-frame");
    if (_dashboardShown && !_dashboardReported.exchange(true))
        _print("dashboard");
}

void StartupReport::_onStateChanged()
{
    if (_notesReported || !_state.notesLoaded())
        return;
    _notesReported = true;
    _print("notes-loaded");
}

void StartupReport::_onScreenChanged()
{
    const auto* screen = _navigation->property("currentItem").value<QObject*>();
    if (screen && screen->objectName() == QStringLiteral("dashboardScreen"))
        _dashboardShown = true;
}

void StartupReport::_print(const char* moment)
{
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "ombrel-startup %s %.3f\n", moment, double(now.count()) / 1000.0);
    std::fflush(stderr);
}
