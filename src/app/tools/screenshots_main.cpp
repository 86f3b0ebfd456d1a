// ombrel-screenshots: renders every screen that exists in one look and one window size, against a
// throwaway data folder filled with sample notes, and writes one PNG per screen.
//   ombrel-screenshots OUT_DIR light|dark WIDTHxHEIGHT
#include "app_state.h"
#include "app_theme.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "startup.h"
#include "system_appearance.h"
#include "util/errors.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

struct SampleNote {
    const char* title;
    const char* body;
    QStringList tags;
    bool favorite;
};

void writeSamples(const QString& dataDir, ThemeChoice theme)
{
    const QList<SampleNote> samples = {
        {"Veckoplanering", "Måndag: skissa nya kortet.\nTisdag: genomgång med teamet.\nFredag: release.", {"arbete", "planering"}, true},
        {"Recept: Kanelbullar", "Deg: mjölk, smör, jäst, socker, mjöl.\nFyllning: smör, socker, kanel.", {"recept", "bak"}, false},
        {"Läslista", "- Tystnaden\n- Utvandrarna\n- Doktor Glas", {"böcker"}, false},
        {"Idéer för sommaren", "Cykla runt Vättern, paddla i Stockholms skärgård, besöka Gotland.", {"resor", "sommar", "idéer", "familj"}, true},
        {"Möte med designteamet", "Beslut: violett accent, Inter överallt, mörkt läge som standard på kvällen.", {"arbete"}, false},
    };
    NotesRepo repo(dataDir);
    repo.init();
    for (const SampleNote& sample : samples) {
        const NotePtr note = repo.create();
        repo.rename(note, QString::fromUtf8(sample.title));
        note->body = QString::fromUtf8(sample.body);
        note->tags = sample.tags;
        note->favorite = sample.favorite;
        repo.save(note);
    }
    ProfileStore profiles(Profile::empty(), dataDir);
    Profile::Changes changes;
    changes.themeChoice = theme;
    profiles.save(Profile::empty().copyWith(changes));
}

void grab(QQuickWindow& window, const QString& path)
{
    if (!window.grabWindow().save(path))
        throw OmbrelError(QStringLiteral("Cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the event loop run until the condition holds; throws after ten seconds.
template<typename Condition>
void waitUntil(Condition condition, const char* what)
{
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > 10000)
            throw OmbrelError(QStringLiteral("Timed out waiting for %1").arg(QLatin1String(what)));
        wait(20);
    }
}

// Opens a screen of the Ombrel module on top through the root view's navigation.
void pushScreen(QObject& navigation, const QString& file)
{
    QQmlExpression push(qmlContext(&navigation), &navigation,
                        QStringLiteral("push(\"qrc:/qt/qml/Ombrel/screens/%1\")").arg(file));
    push.evaluate();
    if (push.hasError())
        throw OmbrelError(push.error().toString());
}

QObject* child(QObject& root, const QString& name)
{
    QObject* found = root.findChild<QObject*>(name);
    if (!found)
        throw OmbrelError(QStringLiteral("No item named %1").arg(name));
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QStringList args = QGuiApplication::arguments();
    const std::optional<ThemeChoice> theme = args.size() == 4 ? themeChoiceFromName(args[2]) : std::nullopt;
    const QStringList size = args.size() == 4 ? args[3].split(u'x') : QStringList();
    if (!theme || size.size() != 2) {
        std::fprintf(stderr, "usage: ombrel-screenshots OUT_DIR light|dark WIDTHxHEIGHT\n");
        return 2;
    }
    try {
        QTemporaryDir dataDir;
        writeSamples(dataDir.path(), *theme);
        loadBundledFonts();
        Services services = startServices(dataDir.path());
        SystemAppearance appearance;
        AppTheme appTheme(appearance, *theme);
        QQmlApplicationEngine engine;
        showRootView(engine, *services.state, appTheme);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        window->resize(size[0].toInt(), size[1].toInt());
        const QString stem = QDir(args[1]).filePath(QStringLiteral("%1-%2-").arg(args[2], args[3]));

        // The intro halfway through its loading line, then the dashboard once the fade has ended.
        QObject* intro = child(*window, QStringLiteral("introScreen"));
        waitUntil([intro] { return intro->property("_clock").toReal() >= 0.5; }, "the intro's loading line");
        grab(*window, stem + QStringLiteral("intro.png"));
        QMetaObject::invokeMethod(intro, "_goNext");
        QObject* navigation = child(*window, QStringLiteral("navigation"));
        waitUntil([navigation] {
            const auto* current = navigation->property("currentItem").value<QObject*>();
            return current && current->objectName() == u"dashboardScreen" && !navigation->property("busy").toBool();
        }, "the dashboard");
        wait(100);
        grab(*window, stem + QStringLiteral("dashboard.png"));

        // The settings screen as it opens, then scrolled to the git card after an init and a commit.
        pushScreen(*navigation, QStringLiteral("SettingsScreen.qml"));
        waitUntil([navigation] {
            const auto* current = navigation->property("currentItem").value<QObject*>();
            return current && current->objectName() == u"settingsScreen" && !navigation->property("busy").toBool();
        }, "the settings screen");
        wait(100);
        grab(*window, stem + QStringLiteral("settings.png"));
        QObject* settings = navigation->property("currentItem").value<QObject*>();
        settings->setProperty("_nameCtl", QStringLiteral("Ada Lovelace"));
        settings->setProperty("_gitAuthorCtl", QStringLiteral("Ada Lovelace"));
        settings->setProperty("_gitEmailCtl", QStringLiteral("ada@example.org"));
        QMetaObject::invokeMethod(settings, "_gitInit");
        waitUntil([settings] { return settings->property("_gitOutput").toString().startsWith(u"Repo"); }, "git init");
        QMetaObject::invokeMethod(settings, "_gitCommit");
        waitUntil([settings] { return settings->property("_gitOutput").toString().startsWith(u"["); }, "git commit");
        QObject* scroller = child(*settings, QStringLiteral("settingsScroller"));
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->property("height").toReal());
        wait(4500);
        grab(*window, stem + QStringLiteral("settings-git.png"));
        return 0;
    } catch (const OmbrelError& error) {
        std::fprintf(stderr, "ombrel-screenshots: %s\n", qPrintable(error.message()));
        return 1;
    }
}
