#include "editor_fixture.h"

#include "shell/startup.h"

#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// Gives every QML test file the application state and theme over the fixture's data folder, and
// the fixture itself as `Fixture` (import Ombrel.Testing).
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        loadBundledFonts();
        _fixture = std::make_unique<EditorFixture>();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { _fixture->installInto(*engine); }
    void cleanupTestCase() { _fixture.reset(); }

private:
    std::unique_ptr<EditorFixture> _fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(editor, Setup)

#include "tst_editor_screen.moc"
