// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_state.h"

#include "auth_service.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "services/tag_index.h"
#include "sync_service.h"
#include "util/errors.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A task that is not waited for runs to its end by itself.
QCoro::Task<> signOutQuietly(AuthService& auth)
{
    try {
        co_await auth.signOut();
    } catch (const OmbrelError&) {
        // The session is already gone here; only the backend was not told.
    }
}

} // namespace

AppState::AppState(AuthService& auth, NotesRepo& repo, ProfileStore& profileStore, SyncService& sync, TagIndex& tagIndex,
                   QObject* parent, qsizetype searchAtOnceLimit)
    : QObject(parent), _auth(auth), _repo(repo), _profileStore(profileStore), _sync(sync), _tagIndex(tagIndex),
      _search(new BackgroundFilter(searchAtOnceLimit, this)), _notes(new NoteListModel(repo.notesDir(), this)),
      _tags(new TagSummaryModel(this)), _failures(new FailureReport(this)), _noteActions(new NoteActions(repo, *_failures, this)),
      _clock(new Clock(this)), _notesLoaded(repo.isLoaded())
{
    connect(&_repo, &NotesRepo::changes, this, &AppState::_onRepoChanges);
    connect(&_auth, &AuthService::changed, this, &AppState::_onServiceChanged);
    connect(&_sync, &SyncService::changed, this, &AppState::_onServiceChanged);
    connect(&_auth, &AuthService::sessionEnded, _failures, &FailureReport::reported);
    // A session that ended at start-up, before this state existed, is told once the main window
    // listens: start-up loads it before the event loop runs.
    if (const QString reason = _auth.sessionEndReason(); !reason.isEmpty())
        QMetaObject::invokeMethod(
            _failures, [failures = _failures, reason] { emit failures->reported(reason); }, Qt::QueuedConnection);
    connect(_search, &BackgroundFilter::found, _notes,
            [notes = _notes](const NoteList& found) { notes->setNotes(found, NoteListModel::Ids::OnePerRecord); });
    connect(_search, &BackgroundFilter::searchingChanged, this, &AppState::searchingChanged);
    _notifiedCounts = _currentCounts();
    _refreshNotes();
    _tags->setSummaries(_tagIndex.summaries());
}

const Profile& AppState::profile() const { return _profileStore.profile(); }

NoteList AppState::filteredNotes() const { return _filter.apply(_repo.all()); }

QVariantList AppState::unreadableFiles() const
{
    QVariantList files;
    for (const UnreadableFile& file : _repo.unreadable())
        files.append(
            QVariantMap{{QStringLiteral("name"), QFileInfo(file.path).fileName()}, {QStringLiteral("reason"), file.reason}});
    return files;
}

void AppState::setQuery(const QString& text)
{
    _filter.query = text;
    _onFilterChanged();
}

void AppState::setActiveTag(const QString& tag)
{
    _filter.activeTag = tag.isEmpty() ? std::nullopt : std::optional<QString>(tag);
    _filter.favoritesOnly = false;
    _filter.conflictsOnly = false;
    _filter.showTrash = false;
    _onFilterChanged();
}

void AppState::openTrash()
{
    _filter.showTrash = true;
    _filter.favoritesOnly = false;
    _filter.conflictsOnly = false;
    _filter.activeTag.reset();
    _onFilterChanged();
}

void AppState::toggleFavoritesFilter()
{
    _filter.favoritesOnly = !_filter.favoritesOnly;
    _filter.conflictsOnly = false;
    _filter.activeTag.reset();
    _filter.showTrash = false;
    _onFilterChanged();
}

void AppState::toggleConflictsFilter()
{
    _filter.conflictsOnly = !_filter.conflictsOnly;
    _filter.favoritesOnly = false;
    _filter.activeTag.reset();
    _filter.showTrash = false;
    _onFilterChanged();
}

void AppState::clearFilters()
{
    _filter = NoteFilter{};
    _onFilterChanged();
}

void AppState::setTheme(ThemeChoice choice)
{
    Profile::Changes changes;
    changes.themeChoice = choice;
    _profileStore.save(profile().copyWith(changes));
    _onProfileSaved();
}

void AppState::updateProfile(const Profile& profile)
{
    _profileStore.save(profile);
    _onProfileSaved();
}

bool AppState::chooseTheme(const QString& choiceName)
{
    const std::optional<ThemeChoice> choice = themeChoiceFromName(choiceName);
    if (!choice)
        return false;
    try {
        setTheme(*choice);
        return true;
    } catch (const OmbrelError& error) {
        _failures->report(QStringLiteral("Temat kunde inte sparas"), error);
        return false;
    }
}

void AppState::signOut() { signOutQuietly(_auth); }

void AppState::adoptFolder() { _sync.adoptFolder(); }

void AppState::_onRepoChanges(const NoteList& notes)
{
    if (!std::exchange(_notesLoaded, true))
        _search->prepare(notes);
    _tagIndex.rebuild(notes);
    _tags->setSummaries(_tagIndex.summaries());
    _refreshNotes();
    emit notesChanged();
    _notifyCountsIfChanged();
    emit changed();
}

void AppState::_onFilterChanged()
{
    _refreshNotes();
    emit filterChanged();
    _notifyCountsIfChanged();
    emit changed();
}

void AppState::_onProfileSaved()
{
    emit profileChanged();
    emit changed();
}

void AppState::_onServiceChanged()
{
    emit servicesChanged();
    emit changed();
}

void AppState::_refreshNotes()
{
    if (const std::optional<NoteList> shown = _search->ask(_filter, _repo.all()))
        _notes->setNotes(*shown, NoteListModel::Ids::OnePerRecord);
}

const NoteCounts& AppState::_currentCounts() const
{
    const NoteList all = _repo.all();
    if (!all.isSharedWith(_counted)) {
        _counted = all;
        _counts = NoteCounts::of(all);
    }
    return _counts;
}

// A repository operation changes the counts at once, before its announcement; whoever notifies
// next tells the counts' readers.
void AppState::_notifyCountsIfChanged()
{
    if (_currentCounts() == _notifiedCounts)
        return;
    _notifiedCounts = _currentCounts();
    emit countsChanged();
}
