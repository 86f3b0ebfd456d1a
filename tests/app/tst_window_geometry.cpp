// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

// The window's size and place from one run to the next, over a settings file in a temporary folder.
class TestWindowGeometry : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    QString settingsFile() const { return _dir.filePath(QStringLiteral("window.conf")); }

    // One run: the stored place as the next window would get it, then the window the run leaves.
    QVariantMap run(const std::function<void(QWindow&)>& use)
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        WindowGeometry geometry(settings);
        const QVariantMap restored = geometry.initialProperties();
        QWindow window;
        if (!restored.isEmpty())
            window.setGeometry(restored[QStringLiteral("x")].toInt(), restored[QStringLiteral("y")].toInt(),
                               restored[QStringLiteral("width")].toInt(), restored[QStringLiteral("height")].toInt());
        window.show();
        geometry.follow(window);
        use(window);
        // The window system reports the changes on the event loop, as it does while the application runs.
        QTest::qWait(100);
        window.close();
        geometry.store();
        return restored;
    }

private slots:
    void init() { QFile::remove(settingsFile()); }

    void maximisedComesBackMaximisedOverTheSizeBefore()
    {
        const QRect placed(30, 40, 500, 400);
        QVERIFY(run([&placed](QWindow& window) { window.setGeometry(placed); }).isEmpty());
        run([&placed](QWindow& window) {
            QCOMPARE(window.geometry(), placed);
            window.setWindowStates(Qt::WindowMaximized);
        });
        bool wasMaximized = false;
        const QVariantMap restored
            = run([&wasMaximized](QWindow& window) { wasMaximized = window.windowStates() & Qt::WindowMaximized; });
        QCOMPARE(restored.value(QStringLiteral("width")).toInt(), placed.width());
        QCOMPARE(restored.value(QStringLiteral("height")).toInt(), placed.height());
        QVERIFY(wasMaximized);
    }

    void placeNoScreenShowsIsNotUsed()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("window/geometry"), screen.translated(screen.width() + 500, 0));
        QVERIFY(run([](QWindow&) {}).isEmpty());
    }
};

QTEST_MAIN(TestWindowGeometry)
#include "tst_window_geometry.moc"
