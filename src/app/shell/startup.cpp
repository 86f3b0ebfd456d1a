#include "shell/startup.h"

#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/engine_instances.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "services/tag_index.h"
#include "util/errors.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(OmbrelPlugin)

Services::Services() = default;
Services::Services(Services&&) noexcept = default;
Services::~Services() = default;

void loadBundledFonts()
{
    const QStringList fonts = {
        QStringLiteral(":/assets/fonts/Inter-Regular.otf"),         QStringLiteral(":/assets/fonts/Inter-Medium.otf"),
        QStringLiteral(":/assets/fonts/Inter-SemiBold.otf"),        QStringLiteral(":/assets/fonts/Inter-Bold.otf"),
        QStringLiteral(":/assets/fonts/JetBrainsMono-Regular.ttf"), QStringLiteral(":/assets/fonts/JetBrainsMono-Bold.ttf"),
    };
    for (const QString& font : fonts) {
        if (QFontDatabase::addApplicationFont(font) < 0)
            throw OmbrelError(QStringLiteral("Cannot load the bundled font %1").arg(font));
    }
    QFont font(OmbrelTheme::fontFamily);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

Services startServices(const QString& dataDir)
{
    Services services;
    services.repo = std::make_unique<NotesRepo>(dataDir);
    services.repo->init();
    services.profileStore = std::make_unique<ProfileStore>(Profile::empty(), dataDir);
    services.profileStore->load();
    services.tagIndex = std::make_unique<TagIndex>();
    services.tagIndex->rebuild(services.repo->all());
    // The backend's AuthService and SyncService are created here, in that order, once they exist.
    services.state = std::make_unique<AppState>(*services.repo, *services.profileStore, *services.tagIndex);
    return services;
}

void provideToQml(QQmlEngine& engine, AppState& state, AppTheme& theme)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_instances::provide(engine, state);
    engine_instances::provide(engine, theme);
}

void showRootView(QQmlApplicationEngine& engine, AppState& state, AppTheme& theme)
{
    provideToQml(engine, state, theme);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ombrel/shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        throw OmbrelError(QStringLiteral("The main window could not be loaded"));
}
