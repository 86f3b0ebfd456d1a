#include "dashboard_fixture.h"
#include "shell/startup.h"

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
        _fixture->installInto(*engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(dashboard, Setup)
#include "tst_dashboard_quick.moc"
