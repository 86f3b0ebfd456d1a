// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_service.h"
#include "sync_service.h"
#include "models/note.h"
#include "dashboard/note_actions.h"
#include "dashboard/note_list_model.h"
#include "models/profile.h"
#include "services/background_filter.h"
#include "services/note_counts.h"
#include "services/note_filter.h"
#include "shell/clock.h"
#include "shell/engine_instances.h"
#include "shell/failure_report.h"
#include "dashboard/tag_summary_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

class NotesRepo;
class ProfileStore;
class TagIndex;

// The one observable state that every screen reads. It holds the long-lived services and the
// dashboard's view (search text, selected tag, favourites, trash) and emits `changed` exactly once
// after each change, after every note list the repository announces, and after every notification
// of the services it relays.
//
// Before `changed` it names the concern that changed, and each property notifies only with its
// own: `filterChanged` (the view and the search), `notesChanged` (a note list was taken in),
// `countsChanged` (only when a count differs), `profileChanged` and `servicesChanged` (the auth or
// the sync service). So a keystroke in the search field re-filters without recounting, and a sync
// status change neither re-filters nor recounts.
//
// How screens reach it: it is the QML singleton `AppState` of the Ombrel module (the theme is
// `Theme`), handed to each engine by start-up (provideToQml), so every screen and widget reads
// `AppState.query`, `AppState.notes` (the filtered notes as a list model), `AppState.trashCount` …
// and calls `AppState.setQuery(text)` and the other operations; the note operations are
// `AppState.noteActions.create()`, `AppState.noteActions.moveToTrash(id)` and their siblings. Screens open one another through
// the root view's StackView
// (`StackView.view.push(component)`).
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString query READ query NOTIFY filterChanged)
    Q_PROPERTY(QString activeTag READ activeTagText NOTIFY filterChanged)
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly NOTIFY filterChanged)
    Q_PROPERTY(bool conflictsOnly READ conflictsOnly NOTIFY filterChanged)
    Q_PROPERTY(int conflictCount READ conflictCount NOTIFY countsChanged)
    Q_PROPERTY(bool showTrash READ showTrash NOTIFY filterChanged)
    Q_PROPERTY(int trashCount READ trashCount NOTIFY countsChanged)
    Q_PROPERTY(int noteCount READ noteCount NOTIFY countsChanged)
    Q_PROPERTY(QString themeChoice READ themeChoice NOTIFY profileChanged)
    Q_PROPERTY(NoteListModel* notes READ notes CONSTANT)
    Q_PROPERTY(int liveCount READ liveCount NOTIFY countsChanged)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY countsChanged)
    Q_PROPERTY(TagSummaryModel* tags READ tags CONSTANT)
    Q_PROPERTY(NoteActions* noteActions READ noteActions CONSTANT)
    Q_PROPERTY(FailureReport* failures READ failures CONSTANT)
    Q_PROPERTY(bool notesLoaded READ notesLoaded NOTIFY notesChanged)
    // Whether the notes shown are still those of an earlier query while the search runs.
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // The note files that could not be read, each as {name, reason}.
    Q_PROPERTY(QVariantList unreadableFiles READ unreadableFiles NOTIFY notesChanged)
    Q_PROPERTY(AuthService* auth READ authForQml CONSTANT)
    Q_PROPERTY(SyncService* sync READ syncForQml CONSTANT)
    Q_PROPERTY(Clock* clock READ clock CONSTANT)
public:
    // Every notification of the auth and the sync service is relayed as `changed`, like the
    // repository's announcements. A session the backend ended is told through `failures`. A search
    // over more than searchAtOnceLimit notes runs off this thread, and its answer reaches `notes`
    // when it comes (see BackgroundFilter).
    AppState(AuthService& auth, NotesRepo& repo, ProfileStore& profileStore, SyncService& sync, TagIndex& tagIndex,
             QObject* parent = nullptr, qsizetype searchAtOnceLimit = BackgroundFilter::defaultAtOnceLimit);

    // The instance start-up provided to this engine.
    static AppState* create(QQmlEngine* engine, QJSEngine*) { return engine_instances::providedTo<AppState>(engine); }

    NotesRepo& repo() const { return _repo; }
    ProfileStore& profileStore() const { return _profileStore; }
    TagIndex& tagIndex() const { return _tagIndex; }
    AuthService& auth() const { return _auth; }
    SyncService& sync() const { return _sync; }

    const QString& query() const { return _filter.query; }
    const std::optional<QString>& activeTag() const { return _filter.activeTag; }
    bool favoritesOnly() const { return _filter.favoritesOnly; }
    bool conflictsOnly() const { return _filter.conflictsOnly; }
    bool showTrash() const { return _filter.showTrash; }
    const Profile& profile() const;
    int trashCount() const { return _currentCounts().trashed; }

    // The notes the dashboard shows: trash or live notes, then favourites or one tag, then the
    // search; made on the spot. `notes` shows them once the search has answered.
    NoteList filteredNotes() const;

    Q_INVOKABLE void setQuery(const QString& text);
    // An empty text selects no tag (tags are never empty).
    Q_INVOKABLE void setActiveTag(const QString& tag);
    Q_INVOKABLE void openTrash();
    Q_INVOKABLE void toggleFavoritesFilter();
    Q_INVOKABLE void toggleConflictsFilter();
    Q_INVOKABLE void clearFilters();

    // Both save the profile first and notify only once it is stored; a failed save throws OmbrelError
    // and notifies nobody (the store already holds the new profile in memory).
    void setTheme(ThemeChoice choice);
    void updateProfile(const Profile& profile);

    // For QML, where no exception may travel: setTheme by name; false when the name is unknown or
    // the save failed, which is reported through `failures`.
    Q_INVOKABLE bool chooseTheme(const QString& choiceName);

    QString activeTagText() const { return _filter.activeTag.value_or(QString()); }
    int noteCount() const { return _currentCounts().all; }
    QString themeChoice() const { return themeChoiceName(profile().themeChoice); }
    NoteListModel* notes() const { return _notes; }
    // Notes outside the trash, and the favourites among them.
    int liveCount() const { return _currentCounts().live; }
    int favoriteCount() const { return _currentCounts().favorites; }
    // Live conflict copies: notes that sync made from a text that lost to another device's.
    int conflictCount() const { return _currentCounts().conflicts; }
    // The tag index's summaries as a list model that follows them row by row.
    TagSummaryModel* tags() const { return _tags; }
    // The note operations for QML (create, favourite, trash, restore, delete).
    NoteActions* noteActions() const { return _noteActions; }
    // Where operations started from a screen report their failures.
    FailureReport* failures() const { return _failures; }
    // Whether this state holds the repository's notes: they were read before it was made, or their
    // first announcement has reached it. Until then it shows no notes at all.
    bool notesLoaded() const { return _notesLoaded; }
    bool searching() const { return _search->searching(); }
    QVariantList unreadableFiles() const;
    // What relative times on screen are measured against.
    Clock* clock() const { return _clock; }

    // Signs out of the backend. The session ends here at once (the sign-out event sets sync
    // offline); whether the backend could be told is shown nowhere.
    Q_INVOKABLE void signOut();
    // Binds the data folder to the signed-in account and uploads its notes there.
    Q_INVOKABLE void adoptFolder();

signals:
    // After every change, whatever it was.
    void changed();
    void filterChanged();
    void notesChanged();
    void countsChanged();
    void profileChanged();
    void servicesChanged();
    void searchingChanged();

private:
    void _onRepoChanges(const NoteList& notes);
    void _onFilterChanged();
    void _onProfileSaved();
    void _onServiceChanged();
    void _refreshNotes();
    const NoteCounts& _currentCounts() const;
    void _notifyCountsIfChanged();
    AuthService* authForQml() const { return &_auth; }
    SyncService* syncForQml() const { return &_sync; }

    AuthService& _auth;
    NotesRepo& _repo;
    ProfileStore& _profileStore;
    SyncService& _sync;
    TagIndex& _tagIndex;
    NoteFilter _filter;
    // The repository's list that _counts was counted from: a list the repository changed since is
    // a new one, and only then are the notes counted again.
    mutable NoteList _counted;
    mutable NoteCounts _counts;
    NoteCounts _notifiedCounts;
    BackgroundFilter* _search;
    NoteListModel* _notes;
    TagSummaryModel* _tags;
    FailureReport* _failures;
    NoteActions* _noteActions;
    Clock* _clock;
    bool _notesLoaded;
};
