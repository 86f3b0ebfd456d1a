// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QVariantMap>

class QSettings;
class QWindow;

// The main window's size and place from one run to the next, kept in the platform's settings store
// (apart from the data folder and its profile.json). The stored place is handed to the root view
// before it is shown; a place that no screen shows any more is not used. While the window is not
// maximised its geometry is followed, so that a maximised window comes back maximised over the
// size it had before.
class WindowGeometry {
public:
    explicit WindowGeometry(QSettings& settings);

    // x, y, width and height for the root view; empty when nothing usable is stored.
    QVariantMap initialProperties() const;
    // Maximises the window when it was maximised at the end of the last run, and follows it from now on.
    void follow(QWindow& window);
    // Writes what was followed.
    void store();

private:
    void _take(const QWindow& window);

    QSettings& _settings;
    QRect _normal;
    bool _maximized = false;
};
