#include "settings_fixture.h"

#include "shell/startup.h"

#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// Gives every QML test file the application state, the theme and the fixture itself.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { _fixture = std::make_unique<SettingsFixture>(); }
    void qmlEngineAvailable(QQmlEngine* engine) { _fixture->installInto(*engine); }
    void cleanupTestCase() { _fixture.reset(); }

private:
    std::unique_ptr<SettingsFixture> _fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(settings, Setup)

#include "tst_settings.moc"
