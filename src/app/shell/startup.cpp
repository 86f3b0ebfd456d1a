// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

#include "auth_service.h"
#include "backend_client.h"
#include "blocking_wait.h"
#include "sync_service.h"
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
#include <QQuickWindow>

Q_IMPORT_QML_PLUGIN(OmbrelPlugin)

BackendSetup BackendSetup::forApplication()
{
    BackendConfig config = BackendConfig::fromBuildAndEnvironment();
    std::unique_ptr<SessionStore> store = BackendClient::keychainStore(KeychainSessionStore::applicationService, config);
    return {std::move(config), std::move(store)};
}

BackendSetup BackendSetup::runOnly()
{
    return {BackendConfig::fromBuildAndEnvironment(), std::make_unique<RunOnlySessionStore>()};
}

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

Services startServices(const QString& dataDir, BackendSetup backend, const NotesLoading::Source& source)
{
    Services services;
    services.backend = std::make_unique<BackendClient>(std::move(backend.config), std::move(backend.sessionStore));
    blockingWait(services.backend->auth().restore());
    services.repo = std::make_unique<NotesRepo>(dataDir);
    services.repo->prepareFolders();
    // Without a watch (the system's limit reached) the notes still work; other programs' changes
    // then show at the next start.
    try {
        services.repo->followFolder();
    } catch (const OmbrelError& error) {
        qWarning("%s", qPrintable(error.message()));
    }
    services.profileStore = std::make_unique<ProfileStore>(Profile::empty(), dataDir);
    services.profileStore->load();
    services.tagIndex = std::make_unique<TagIndex>();
    services.auth = std::make_unique<AuthService>(services.backend->auth());
    // Its first pull waits until the repository has the notes.
    services.sync = std::make_unique<SyncService>(*services.auth, *services.repo, *services.backend);
    services.state
        = std::make_unique<AppState>(*services.auth, *services.repo, *services.profileStore, *services.sync, *services.tagIndex);
    services.notesLoading = std::make_unique<NotesLoading>(*services.repo, source);
    return services;
}

void provideToQml(QQmlEngine& engine, AppState& state, AppTheme& theme)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_instances::provide(engine, state);
    engine_instances::provide(engine, theme);
}

QQuickWindow& showRootView(QQmlApplicationEngine& engine, Services& services, AppTheme& theme)
{
    provideToQml(engine, *services.state, theme);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ombrel/shell/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        throw OmbrelError(QStringLiteral("The main window could not be loaded"));
    services.notesLoading->startAfterFirstFrame(*window);
    return *window;
}
