#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// Gives the QML tests the application's real state over an empty temporary data folder.
class Setup : public QObject {
    Q_OBJECT

    QTemporaryDir _dataDir;
    std::unique_ptr<Services> _services;
    std::unique_ptr<SystemAppearance> _appearance;
    std::unique_ptr<AppTheme> _theme;

public slots:
    void applicationAvailable() { loadBundledFonts(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        _services = std::make_unique<Services>(startServices(_dataDir.path()));
        _appearance = std::make_unique<SystemAppearance>();
        _theme = std::make_unique<AppTheme>(*_appearance, ThemeChoice::light);
        provideToQml(*engine, *_services->state, *_theme);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell, Setup)
#include "tst_quick.moc"
