#pragma once

#include "shell/notes_loading.h"

#include <QString>

#include <memory>

class AppState;
class AppTheme;
class NotesRepo;
class ProfileStore;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;
class TagIndex;

// The long-lived services, in the order start-up creates them. They live for the whole run.
struct Services {
    std::unique_ptr<NotesRepo> repo;
    std::unique_ptr<ProfileStore> profileStore;
    std::unique_ptr<TagIndex> tagIndex;
    std::unique_ptr<AppState> state;
    // Last, so that it goes first: it never hands notes to a repository that is gone.
    std::unique_ptr<NotesLoading> notesLoading;

    Services();
    Services(Services&&) noexcept;
    ~Services();
};

// Registers the bundled fonts (Inter, JetBrains Mono) and makes Inter the application font.
// Throws OmbrelError when a bundled font cannot be read.
void loadBundledFonts();

// Creates the notes repository and its folders, loads the profile and creates the tag index and the
// application state, each step finished before the next. The notes are read from `source` once the
// root view shows its first frame (or waitAndHandOver asks for them) and reach the repository as one
// list; its announcement gives them to the tag index and the application state. dataDir empty means
// the platform's data folder. Throws OmbrelError when the data folder cannot be created or its
// folders are links.
Services startServices(const QString& dataDir, const NotesLoading::Source& source = NotesLoading::inBackground);

// Hands the state and the theme to the engine as the Ombrel module's singletons `AppState` and
// `Theme`, and lets it import the module.
void provideToQml(QQmlEngine& engine, AppState& state, AppTheme& theme);

// Shows the root view (Main.qml of the Ombrel module) and reads the notes after its first frame;
// throws OmbrelError when it does not load.
QQuickWindow& showRootView(QQmlApplicationEngine& engine, Services& services, AppTheme& theme);
