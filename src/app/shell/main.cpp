#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"
#include "util/errors.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <cstdio>

// Start-up, in order: the toolkit, the backend client, the notes, the profile, the tag index, the
// backend services, the application state, then the root view with the intro.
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
        showRootView(engine, *services.state, theme);
        return QGuiApplication::exec();
    } catch (const OmbrelError& error) {
        std::fprintf(stderr, "Ombrel could not start: %s\n", qPrintable(error.message()));
        return 1;
    }
}
