// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

namespace {

// Keys for the last normal rectangle and the maximised flag; store writes both, and the
// constructor reads both back.
const QString geometryKey = QStringLiteral("window/geometry");
const QString maximizedKey = QStringLiteral("window/maximized");

// Enough of the window lies on a screen to be seen and grabbed.
bool onSomeScreen(const QRect& rect)
{
    // A rectangle counts as shown when its overlap with some screen's available area is at least
    // 100 by 50 pixels. For example, an 800 by 600 window at x = 1870 on one 1920-wide screen
    // overlaps only 50 pixels across and is refused. With no screens, any_of gives false.
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&rect](const QScreen* screen) {
        const QRect shown = screen->availableGeometry().intersected(rect);
        return shown.width() >= 100 && shown.height() >= 50;
    });
}

} // namespace

// A missing geometry key reads as a null QRect and a missing flag as false, so a first run is
// unmaximised and has nothing usable.
WindowGeometry::WindowGeometry(QSettings& settings)
    : _settings(settings), _normal(settings.value(geometryKey).toRect()), _maximized(settings.value(maximizedKey).toBool())
{}

QVariantMap WindowGeometry::initialProperties() const
{
    // An invalid rectangle or one that no screen shows gives an empty map, so the root view keeps
    // its own size and place.
    if (!_normal.isValid() || !onSomeScreen(_normal))
        return {};
    return {{QStringLiteral("x"), _normal.x()},
            {QStringLiteral("y"), _normal.y()},
            {QStringLiteral("width"), _normal.width()},
            {QStringLiteral("height"), _normal.height()}};
}

void WindowGeometry::follow(QWindow& window)
{
    // Maximising before the first _take means it records the maximised state and leaves the stored
    // normal rectangle untouched.
    if (_maximized)
        window.setWindowStates(Qt::WindowMaximized);
    _take(window);
    // The connections use the window as context, but the lambda captures this, so this object must
    // stay alive as long as the window can emit these signals.
    const auto take = [this, &window] { _take(window); };
    QObject::connect(&window, &QWindow::xChanged, &window, take);
    QObject::connect(&window, &QWindow::yChanged, &window, take);
    QObject::connect(&window, &QWindow::widthChanged, &window, take);
    QObject::connect(&window, &QWindow::heightChanged, &window, take);
    QObject::connect(&window, &QWindow::windowStateChanged, &window, take);
}

void WindowGeometry::_take(const QWindow& window)
{
    // A hidden window's state says nothing about how it was left.
    if (!window.isVisible())
        return;
    const Qt::WindowStates states = window.windowStates();
    // A minimised window keeps the last recorded values, so a window minimised at exit comes back
    // as it was before.
    if (states & Qt::WindowMinimized)
        return;
    // Full screen is recorded as maximised, so the next run restores it maximised.
    _maximized = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!_maximized)
        _normal = window.geometry();
}

void WindowGeometry::store()
{
    _settings.setValue(geometryKey, _normal);
    _settings.setValue(maximizedKey, _maximized);
    // sync writes the values to permanent storage now, not only when QSettings is destroyed.
    _settings.sync();
}
