// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "services/notes_repo.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"
#include "util/errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPromise>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Start-up against a data folder of its own (XDG_DATA_HOME points into a temporary folder).
class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir _home;
    QString _dataDir;

    QQuickWindow* showRoot(QQmlApplicationEngine& engine, Services& services, AppTheme& theme)
    {
        return &showRootView(engine, services, theme);
    }

    // Runs the shutdown probe with its own settings folder; gives the geometry it reported as restored.
    QRect runProbeUntilSignal(const QString& configHome, const QStringList& args, int signal)
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), _home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(SHUTDOWN_PROBE), args);
        QByteArray output;
        while (!output.contains('\n') && probe.waitForReadyRead(30000))
            output += probe.readAllStandardOutput();
        const QStringList ready = QString::fromUtf8(output).trimmed().split(u' ');
        if (ready.size() != 5 || ready[0] != u"ready") {
            probe.kill();
            probe.waitForFinished();
            qWarning() << "probe said" << output << probe.readAllStandardError();
            return {};
        }
        ::kill(static_cast<pid_t>(probe.processId()), signal);
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            qWarning() << "probe did not end cleanly" << probe.readAllStandardError();
            return {};
        }
        return QRect(ready[1].toInt(), ready[2].toInt(), ready[3].toInt(), ready[4].toInt());
    }

    static QString storedBody(const QString& id)
    {
        Services services = startServices({});
        services.notesLoading->waitAndHandOver();
        const NoteList notes = services.repo->all();
        const auto found = std::find_if(notes.begin(), notes.end(), [&id](const NotePtr& note) { return note->id == id; });
        return found != notes.end() ? (*found)->body() : QString();
    }

    static QString currentScreen(QQuickWindow& window)
    {
        const QObject* navigation = window.findChild<QObject*>(QStringLiteral("navigation"));
        const auto* current = navigation ? navigation->property("currentItem").value<QObject*>() : nullptr;
        return current ? current->objectName() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(_home.path()));
        _dataDir = QDir(_home.path()).filePath(QStringLiteral("Ombrel"));
        loadBundledFonts();
    }

    void init()
    {
        QDir(_dataDir).removeRecursively();
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void firstRunCreatesTheFoldersAndOpensTheIntro()
    {
        Services services = startServices({});
        QVERIFY(QFileInfo(QDir(_dataDir).filePath(QStringLiteral("notes"))).isDir());
        QVERIFY(QFileInfo(QDir(_dataDir).filePath(QStringLiteral("attachments"))).isDir());
        QVERIFY(services.repo->all().isEmpty());
        QCOMPARE(services.state->profile(), Profile::empty());

        SystemAppearance appearance;
        AppTheme theme(appearance, services.state->profile().themeChoice);
        QQmlApplicationEngine engine;
        QQuickWindow* window = showRoot(engine, services, theme);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Ombrel"));
        QCOMPARE(currentScreen(*window), QStringLiteral("introScreen"));
        QCOMPARE(theme.choice(), ThemeChoice::system);
        QCOMPARE(theme.dark(), appearance.dark());
    }

    void darkProfileOpensDark()
    {
        QVERIFY(QDir().mkpath(_dataDir));
        QFile profile(QDir(_dataDir).filePath(QStringLiteral("profile.json")));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write(R"({"displayName":"","themeChoice":"dark"})");
        profile.close();

        Services services = startServices({});
        SystemAppearance appearance;
        QVERIFY(!appearance.dark());
        // The root view itself applies the profile's choice, whatever the theme started with.
        AppTheme theme(appearance, ThemeChoice::system);
        QQmlApplicationEngine engine;
        showRoot(engine, services, theme);
        QCOMPARE(theme.choice(), ThemeChoice::dark);
        QVERIFY(theme.dark());

        services.state->setTheme(ThemeChoice::light);
        QCOMPARE(theme.choice(), ThemeChoice::light);
        QVERIFY(!theme.dark());
    }

    // The notes arrive while the intro shows: neither its timer nor a tap opens the dashboard before
    // they are there, and an earlier request opens it as soon as they are, with the whole list.
    void introWaitsForTheNotes()
    {
        QPromise<LoadedNotes> reading;
        reading.start();
        Services services = startServices({}, BackendSetup::runOnly(), [&reading](const QString&) { return reading.future(); });
        SystemAppearance appearance;
        AppTheme theme(appearance, ThemeChoice::system);
        QQmlApplicationEngine engine;
        QQuickWindow* window = showRoot(engine, services, theme);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject* intro = window->findChild<QObject*>(QStringLiteral("introScreen"));
        QVERIFY(intro);

        QVERIFY(QMetaObject::invokeMethod(intro, "_goNext"));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(200);
        QCOMPARE(currentScreen(*window), QStringLiteral("introScreen"));
        QVERIFY(!services.state->notesLoaded());

        auto note = std::make_shared<Note>();
        note->id = QStringLiteral("n1");
        note->title = QStringLiteral("Första");
        note->tags = {QStringLiteral("kod")};
        reading.addResult(LoadedNotes{NoteList{note}, {}});
        reading.finish();
        QTRY_COMPARE(currentScreen(*window), QStringLiteral("dashboardScreen"));
        QVERIFY(services.state->notesLoaded());
        QCOMPARE(services.repo->all(), NoteList{note});
        QCOMPARE(services.state->notes()->rowCount(), 1);
        QCOMPARE(services.tagIndex->summaries().size(), 1);

        // The dashboard outlives the intro that opened it and keeps following the state.
        QTRY_VERIFY(!window->findChild<QObject*>(QStringLiteral("introScreen")));
        QObject* topBar = window->findChild<QObject*>(QStringLiteral("topBar"));
        QVERIFY(topBar);
        services.state->toggleFavoritesFilter();
        QTRY_COMPARE(topBar->property("title").toString(), QStringLiteral("Favoriter"));
    }

    // The window is called by the open note in the editor, "Ombrel" elsewhere; messages float
    // above "Ny anteckning" on the dashboard at any width.
    void windowTitleAndMessagesFollowTheScreen()
    {
        QPromise<LoadedNotes> reading;
        reading.start();
        auto note = std::make_shared<Note>();
        note->id = QStringLiteral("n1");
        note->title = QStringLiteral("Brev");
        reading.addResult(LoadedNotes{NoteList{note}, {}});
        reading.finish();
        Services services = startServices({}, BackendSetup::runOnly(), [&reading](const QString&) { return reading.future(); });
        SystemAppearance appearance;
        AppTheme theme(appearance, ThemeChoice::system);
        QQmlApplicationEngine engine;
        QQuickWindow* window = showRoot(engine, services, theme);
        QObject* intro = window->findChild<QObject*>(QStringLiteral("introScreen"));
        QVERIFY(QMetaObject::invokeMethod(intro, "_goNext"));
        QTRY_COMPARE(currentScreen(*window), QStringLiteral("dashboardScreen"));
        QCOMPARE(window->title(), QStringLiteral("Ombrel"));

        auto* dashboard = window->findChild<QQuickItem*>(QStringLiteral("dashboardScreen"));
        auto* newNote = window->findChild<QQuickItem*>(QStringLiteral("newNoteButton"));
        auto* messageBar = window->findChild<QQuickItem*>(QStringLiteral("messageBar"));
        for (const int width : {1280, 600, 400}) {
            window->resize(width, 800);
            QVERIFY(QMetaObject::invokeMethod(messageBar, "show",
                                              Q_ARG(QString, QStringLiteral("Anteckning flyttad till papperskorg")),
                                              Q_ARG(QString, QStringLiteral("ÅNGRA")), Q_ARG(QVariant, QVariant())));
            const QRectF button = newNote->mapRectToScene(newNote->boundingRect());
            QTRY_VERIFY(messageBar->isVisible());
            const QRectF message = messageBar->mapRectToScene(messageBar->boundingRect());
            QVERIFY2(!message.intersects(button), qPrintable(QString::number(width)));
        }

        QQmlExpression(qmlContext(dashboard), dashboard, QStringLiteral("openEditor('n1')")).evaluate();
        QTRY_COMPARE(currentScreen(*window), QStringLiteral("editorScreen"));
        QCOMPARE(window->title(), QStringLiteral("Brev — Ombrel"));
        auto* title = window->findChild<QObject*>(QStringLiteral("titleField"));
        title->setProperty("text", QStringLiteral("Brev till Eva"));
        QCOMPARE(window->title(), QStringLiteral("Brev till Eva — Ombrel"));
        // Leaving the dashboard takes its message away.
        QTRY_VERIFY(!messageBar->isVisible());
    }

    // SIGTERM and SIGINT end the application as closing its window does: the editor writes the text
    // the autosave had not yet written, and the window's geometry is kept for the next run, in the
    // settings folder and not in the data folder.
    void terminationSignalsEndLikeClosingTheWindow()
    {
        QString id;
        {
            Services services = startServices({});
            services.notesLoading->waitAndHandOver();
            id = services.repo->create()->id;
        }
        QTemporaryDir config;
        const QRect placed(40, 30, 900, 700);
        const QStringList place = {QString::number(placed.x()), QString::number(placed.y()), QString::number(placed.width()),
                                   QString::number(placed.height())};
        QVERIFY(
            runProbeUntilSignal(config.path(), QStringList{QStringLiteral("Skrivet före SIGTERM")} + place, SIGTERM).isValid());
        QCOMPARE(storedBody(id), QStringLiteral("Skrivet före SIGTERM"));
        const QString settingsFile = QDir(config.path()).filePath(QStringLiteral("Ombrel/Ombrel.conf"));
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("window/geometry")).toRect(), placed);
        QVERIFY(!QFile::exists(QDir(_dataDir).filePath(QStringLiteral("Ombrel.conf"))));

        QCOMPARE(runProbeUntilSignal(config.path(), {QStringLiteral("Skrivet före SIGINT")}, SIGINT), placed);
        QCOMPARE(storedBody(id), QStringLiteral("Skrivet före SIGINT"));
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("window/geometry")).toRect(), placed);
    }

    void linkedNotesFolderStopsStartUpWithItsName()
    {
        QTemporaryDir outside;
        QVERIFY(QDir().mkpath(_dataDir));
        const QString link = QDir(_dataDir).filePath(QStringLiteral("notes"));
        QVERIFY(QFile::link(outside.path(), link));
        try {
            startServices({});
            QFAIL("start-up followed the link");
        } catch (const OmbrelError& error) {
            QVERIFY2(error.message().contains(link), qPrintable(error.message()));
        }
        QVERIFY(QDir(outside.path()).isEmpty());
    }

    void unusableDataFolderEndsWithAMessage()
    {
        // A plain file where the data location should be: the folders cannot be created.
        const QString blocker = QDir(_home.path()).filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), blocker);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(OMBREL_APP), {});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY(app.exitCode() != 0);
        const QString error = QString::fromUtf8(app.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("Ombrel could not start: Kan inte skapa mappen")), qPrintable(error));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
