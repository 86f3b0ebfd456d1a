// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>

class AppState;
class QQuickWindow;

// Prints the moments of start-up on stderr, for the start-up benchmark: the first frame, the notes
// reaching the application state, and the first frame that shows the dashboard. Each is one line
// "ombrel-startup MOMENT MILLISECONDS", the time on the system's monotonic clock, so that the
// process that started the application can subtract its own start.
class StartupReport : public QObject {
    Q_OBJECT
public:
    // Whether the environment asks for the report (OMBREL_REPORT_STARTUP set and not empty).
    static bool wanted();

    StartupReport(QQuickWindow& window, AppState& state, QObject* parent = nullptr);

private slots:
    // Connected by name: the navigation is a QML StackView.
    void _onScreenChanged();

private:
    // Runs on the render thread.
    void _onFrameSwapped();
    void _onStateChanged();
    static void _print(const char* moment);

    AppState& _state;
    QObject* _navigation;
    bool _notesReported = false;
    std::atomic<bool> _dashboardShown = false;
    std::atomic<bool> _firstFrameReported = false;
    std::atomic<bool> _dashboardReported = false;
};
