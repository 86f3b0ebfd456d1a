#include "app_harness.h"

#include "shell/startup.h"

#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// Gives the QML tests the application's real state over an empty temporary data folder.
class Setup : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> _harness;

public slots:
    void applicationAvailable() { loadBundledFonts(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        _harness = std::make_unique<AppHarness>();
        _harness->installInto(*engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell, Setup)
#include "tst_quick.moc"
