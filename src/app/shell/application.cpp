// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/application.h"

#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup_report.h"
#include "shell/system_appearance.h"
#include "shell/window_geometry.h"
#include "util/errors.h"
#include "util/termination_signals.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>

#include <cstdio>
#include <memory>

namespace {

// The logo in the sizes window lists, task bars and switchers draw it at.
QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/assets/desktop/icons/%1.png").arg(size), QSize(size, size));
    icon.addFile(QStringLiteral(":/assets/logo.png"), QSize(512, 512));
    return icon;
}

} // namespace

// Start-up, in order: the toolkit, the backend client, the notes folders, the profile, the tag index,
// the backend services, the application state, then the root view with the intro. The note files
// are read on worker threads after its first frame; the intro waits for them.
int runApplication(const RunOptions& options)
{
    QGuiApplication::setApplicationName(QStringLiteral("Ombrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ombrel"));
    // The desktop entry's name, by which Wayland desktops find the menu entry and its icon; X11
    // desktops match the window's class, "Ombrel", to the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ombrel.Ombrel"));
    QGuiApplication::setWindowIcon(applicationIcon());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    try {
        loadBundledFonts();
        Services services = startServices({}, options.backend());
        SystemAppearance appearance;
        AppTheme theme(appearance, services.state->profile().themeChoice);
        // The platform's settings store under the application's name, not the data folder.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ombrel"), QStringLiteral("Ombrel"));
        WindowGeometry geometry(settings);
        TerminationSignals termination;
        // Declared after everything the screens use, so the screens go first and an open editor
        // writes into a repository that is still there.
        QQmlApplicationEngine engine;
        engine.setInitialProperties(geometry.initialProperties());
        QQuickWindow& window = showRootView(engine, services, theme);
        geometry.follow(window);
        QObject::connect(&termination, &TerminationSignals::received, &window, [&window] {
            window.close();
            QGuiApplication::quit();
        });
        QObject::connect(qApp, &QGuiApplication::aboutToQuit, &window, [&geometry] { geometry.store(); });
        std::unique_ptr<StartupReport> report;
        if (StartupReport::wanted())
            report = std::make_unique<StartupReport>(window, *services.state);
        if (options.shown)
            options.shown(window, services);
        return QGuiApplication::exec();
    } catch (const OmbrelError& error) {
        std::fprintf(stderr, "Ombrel could not start: %s\n", qPrintable(error.message()));
        return 1;
    }
}
