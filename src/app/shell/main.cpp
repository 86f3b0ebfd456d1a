#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup.h"
#include "shell/startup_report.h"
#include "shell/system_appearance.h"
#include "util/errors.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

// Start-up, in order: the toolkit, the backend client, the notes folders, the profile, the tag index,
// the backend services, the application state, then the root view with the intro. The note files
// are read on worker threads after its first frame; the intro waits for them.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ombrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ombrel"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    try {
        loadBundledFonts();
        Services services = startServices({}, BackendSetup::forApplication());
        SystemAppearance appearance;
        AppTheme theme(appearance, services.state->profile().themeChoice);
        QQmlApplicationEngine engine;
        QQuickWindow& window = showRootView(engine, services, theme);
        std::unique_ptr<StartupReport> report;
        if (StartupReport::wanted())
            report = std::make_unique<StartupReport>(window, *services.state);
        return QGuiApplication::exec();
    } catch (const OmbrelError& error) {
        std::fprintf(stderr, "Ombrel could not start: %s\n", qPrintable(error.message()));
        return 1;
    }
}
