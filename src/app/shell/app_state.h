#pragma once

#include "auth_service.h"
#include "sync_service.h"
#include "models/note.h"
#include "dashboard/note_actions.h"
#include "dashboard/note_list_model.h"
#include "models/profile.h"
#include "services/note_filter.h"
#include "shell/clock.h"
#include "shell/engine_instances.h"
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
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(QString activeTag READ activeTagText NOTIFY changed)
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly NOTIFY changed)
    Q_PROPERTY(bool showTrash READ showTrash NOTIFY changed)
    Q_PROPERTY(int trashCount READ trashCount NOTIFY changed)
    Q_PROPERTY(int noteCount READ noteCount NOTIFY changed)
    Q_PROPERTY(QString themeChoice READ themeChoice NOTIFY changed)
    Q_PROPERTY(QVariantList tagSummaries READ tagSummaries NOTIFY changed)
    Q_PROPERTY(NoteListModel* notes READ notes CONSTANT)
    Q_PROPERTY(int liveCount READ liveCount NOTIFY changed)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY changed)
    Q_PROPERTY(TagSummaryModel* tags READ tags CONSTANT)
    Q_PROPERTY(NoteActions* noteActions READ noteActions CONSTANT)
    Q_PROPERTY(bool notesLoaded READ notesLoaded NOTIFY changed)
    // The note files that could not be read, each as {name, reason}.
    Q_PROPERTY(QVariantList unreadableFiles READ unreadableFiles NOTIFY changed)
    Q_PROPERTY(AuthService* auth READ authForQml CONSTANT)
    Q_PROPERTY(SyncService* sync READ syncForQml CONSTANT)
    Q_PROPERTY(Clock* clock READ clock CONSTANT)
public:
    // Every notification of the auth and the sync service is relayed as `changed`, like the
    // repository's announcements.
    AppState(AuthService& auth, NotesRepo& repo, ProfileStore& profileStore, SyncService& sync, TagIndex& tagIndex,
             QObject* parent = nullptr);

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
    bool showTrash() const { return _filter.showTrash; }
    const Profile& profile() const;
    int trashCount() const;

    // The notes the dashboard shows: trash or live notes, then favourites or one tag, then the search.
    NoteList filteredNotes() const;

    Q_INVOKABLE void setQuery(const QString& text);
    // An empty text selects no tag (tags are never empty).
    Q_INVOKABLE void setActiveTag(const QString& tag);
    Q_INVOKABLE void openTrash();
    Q_INVOKABLE void toggleFavoritesFilter();
    Q_INVOKABLE void clearFilters();

    // Both save the profile first and notify only once it is stored; a failed save throws OmbrelError
    // and notifies nobody (the store already holds the new profile in memory).
    void setTheme(ThemeChoice choice);
    void updateProfile(const Profile& profile);

    // For QML, where no exception may travel: setTheme by name; false when the name is unknown or
    // the save failed.
    Q_INVOKABLE bool chooseTheme(const QString& choiceName);

    QString activeTagText() const { return _filter.activeTag.value_or(QString()); }
    int noteCount() const;
    QString themeChoice() const { return themeChoiceName(profile().themeChoice); }
    QVariantList tagSummaries() const;
    NoteListModel* notes() const { return _notes; }
    // Notes outside the trash, and the favourites among them.
    int liveCount() const;
    int favoriteCount() const;
    // The tag index's summaries as a list model that follows them row by row.
    TagSummaryModel* tags() const { return _tags; }
    // The note operations for QML (create, favourite, trash, restore, delete).
    NoteActions* noteActions() const { return _noteActions; }
    // Whether this state holds the repository's notes: they were read before it was made, or their
    // first announcement has reached it. Until then it shows no notes at all.
    bool notesLoaded() const { return _notesLoaded; }
    QVariantList unreadableFiles() const;
    // What relative times on screen are measured against.
    Clock* clock() const { return _clock; }

    // Signs out of the backend. The session ends here at once (the sign-out event sets sync
    // offline); whether the backend could be told is shown nowhere.
    Q_INVOKABLE void signOut();

signals:
    void changed();

private:
    void _onRepoChanges(const NoteList& notes);
    AuthService* authForQml() const { return &_auth; }
    SyncService* syncForQml() const { return &_sync; }

    AuthService& _auth;
    NotesRepo& _repo;
    ProfileStore& _profileStore;
    SyncService& _sync;
    TagIndex& _tagIndex;
    NoteFilter _filter;
    mutable RememberingFilter _remembered;
    NoteListModel* _notes;
    TagSummaryModel* _tags;
    NoteActions* _noteActions;
    Clock* _clock;
    bool _notesLoaded;
};
