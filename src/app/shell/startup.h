// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "backend_config.h"
#include "session_store.h"
#include "shell/notes_loading.h"

#include <QString>

#include <memory>

class AppState;
class AppTheme;
class AuthService;
class BackendClient;
class NotesRepo;
class ProfileStore;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;
class SyncService;
class TagIndex;

// Where start-up finds the backend and keeps the signed-in session between runs.
struct BackendSetup {
    BackendConfig config;
    std::unique_ptr<SessionStore> sessionStore;

    // The application's: the build's address and key (or the environment's overrides), the session
    // in the credential store. Throws OmbrelError when the address is not an http(s) URL.
    static BackendSetup forApplication();
    // The same backend, but no session is restored or kept: for runs that must leave the user's
    // session alone (tests, screenshots).
    static BackendSetup runOnly();
};

// The long-lived services, in the order start-up creates them. They live for the whole run.
struct Services {
    std::unique_ptr<BackendClient> backend;
    std::unique_ptr<NotesRepo> repo;
    std::unique_ptr<ProfileStore> profileStore;
    std::unique_ptr<TagIndex> tagIndex;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<SyncService> sync;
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

// Creates the backend client and restores its session, creates the notes repository and its
// folders, loads the profile, creates the tag index, the auth and sync services and the application
// state, each step finished before the next. The notes are read from `source` once the root view
// shows its first frame (or waitAndHandOver asks for them) and reach the repository as one list;
// its announcement gives them to the tag index and the application state, and the sync service's
// first pull waits for them. dataDir empty means the platform's data folder. Throws OmbrelError
// when the data folder cannot be created or its folders are links. A backend that cannot be
// reached, or an empty key, is no failure: the application runs signed out.
Services startServices(const QString& dataDir, BackendSetup backend = BackendSetup::runOnly(),
                       const NotesLoading::Source& source = NotesLoading::inBackground);

// Hands the state and the theme to the engine as the Ombrel module's singletons `AppState` and
// `Theme`, and lets it import the module.
void provideToQml(QQmlEngine& engine, AppState& state, AppTheme& theme);

// Shows the root view (Main.qml of the Ombrel module) and reads the notes after its first frame;
// throws OmbrelError when it does not load.
QQuickWindow& showRootView(QQmlApplicationEngine& engine, Services& services, AppTheme& theme);
