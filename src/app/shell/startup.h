#pragma once

#include <QString>

#include <memory>

class AppState;
class AppTheme;
class NotesRepo;
class ProfileStore;
class QQmlApplicationEngine;
class QQmlEngine;
class TagIndex;

// The long-lived services, in the order start-up creates them. They live for the whole run.
struct Services {
    std::unique_ptr<NotesRepo> repo;
    std::unique_ptr<ProfileStore> profileStore;
    std::unique_ptr<TagIndex> tagIndex;
    std::unique_ptr<AppState> state;

    Services();
    Services(Services&&) noexcept;
    ~Services();
};

// Registers the bundled fonts (Inter, JetBrains Mono) and makes Inter the application font.
// Throws OmbrelError when a bundled font cannot be read.
void loadBundledFonts();

// Creates the notes repository and reads every note, loads the profile, builds the tag index and
// the application state, each step finished before the next. dataDir empty means the platform's
// data folder. Throws OmbrelError when the data folder cannot be created or listed.
Services startServices(const QString& dataDir);

// Hands the state and the theme to the engine as the Ombrel module's singletons `AppState` and
// `Theme`, and lets it import the module.
void provideToQml(QQmlEngine& engine, AppState& state, AppTheme& theme);

// Shows the root view (Main.qml of the Ombrel module); throws OmbrelError when it does not load.
void showRootView(QQmlApplicationEngine& engine, AppState& state, AppTheme& theme);
