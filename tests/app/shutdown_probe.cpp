// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The application as main runs it, driven to an editor that holds text the autosave has not yet
// written, for tests that end it from outside. It opens the first note in the editor, types TEXT
// into its body, and prints "ready X Y WIDTH HEIGHT" with the window's geometry as it was restored;
// given a geometry it then moves the window there.
//   shutdown_probe TEXT [X Y WIDTH HEIGHT]
#include "services/notes_repo.h"
#include "shell/application.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

template<typename Condition>
void waitUntil(Condition condition)
{
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > 20000) {
            std::fprintf(stderr, "shutdown_probe: timed out\n");
            std::exit(3);
        }
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QObject* currentScreen(QObject& navigation) { return navigation.property("currentItem").value<QObject*>(); }

void openEditorWithText(QQuickWindow& window, const QString& noteId, const QString& text)
{
    QObject* navigation = window.findChild<QObject*>(QStringLiteral("navigation"));
    QObject* intro = window.findChild<QObject*>(QStringLiteral("introScreen"));
    QMetaObject::invokeMethod(intro, "_goNext");
    waitUntil([navigation] {
        return currentScreen(*navigation)->objectName() == u"dashboardScreen" && !navigation->property("busy").toBool();
    });
    QObject* dashboard = currentScreen(*navigation);
    QQmlExpression open(qmlContext(dashboard), dashboard, QStringLiteral("openEditor(\"%1\")").arg(noteId));
    open.evaluate();
    waitUntil([navigation] {
        return currentScreen(*navigation)->objectName() == u"editorScreen" && !navigation->property("busy").toBool();
    });
    currentScreen(*navigation)->setProperty("bodyCtl", text);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: shutdown_probe TEXT [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    RunOptions options;
    options.backend = &BackendSetup::runOnly;
    options.shown = [&args](QQuickWindow& window, Services& services) {
        const QRect restored = window.geometry();
        services.notesLoading->waitAndHandOver();
        openEditorWithText(window, services.repo->all().first()->id, args[1]);
        if (args.size() == 6) {
            // The window system reports the change on the event loop; the application follows it then.
            bool reported = false;
            const QMetaObject::Connection report
                = QObject::connect(&window, &QWindow::heightChanged, &window, [&reported] { reported = true; });
            window.setGeometry(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
            waitUntil([&reported] { return reported; });
            QObject::disconnect(report);
        }
        std::printf("ready %d %d %d %d\n", restored.x(), restored.y(), restored.width(), restored.height());
        std::fflush(stdout);
    };
    return runApplication(options);
}
