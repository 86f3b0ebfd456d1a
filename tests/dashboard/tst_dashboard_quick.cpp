#include "shell/app_state.h"
#include "dashboard_fixture.h"
#include "shell/startup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class Setup : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardFixture> _fixture;

public slots:
    void applicationAvailable() { loadBundledFonts(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        _fixture = std::make_unique<DashboardFixture>();
        provideToQml(*engine, *_fixture->services().state, _fixture->theme());
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), _fixture.get());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(dashboard, Setup)
#include "tst_dashboard_quick.moc"
