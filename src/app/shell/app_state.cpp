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
                   QObject* parent)
    : QObject(parent), _auth(auth), _repo(repo), _profileStore(profileStore), _sync(sync), _tagIndex(tagIndex),
      _notes(new NoteListModel(repo.notesDir(), this)), _tags(new TagSummaryModel(this)),
      _noteActions(new NoteActions(repo, this)), _clock(new Clock(this)), _notesLoaded(repo.isLoaded())
{
    connect(&_repo, &NotesRepo::changes, this, &AppState::_onRepoChanges);
    connect(&_auth, &AuthService::changed, this, &AppState::changed);
    connect(&_sync, &SyncService::changed, this, &AppState::changed);
    connect(this, &AppState::changed, _notes, [this] { _notes->setNotes(filteredNotes()); });
    _notes->setNotes(filteredNotes());
    _tags->setSummaries(_tagIndex.summaries());
}

const Profile& AppState::profile() const { return _profileStore.profile(); }

NoteList AppState::filteredNotes() const { return _remembered.apply(_filter, _repo.all()); }

int AppState::trashCount() const
{
    const NoteList all = _repo.all();
    return int(std::count_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return note->trashed; }));
}

int AppState::noteCount() const { return int(_repo.all().size()); }

QVariantList AppState::unreadableFiles() const
{
    QVariantList files;
    for (const UnreadableFile& file : _repo.unreadable())
        files.append(
            QVariantMap{{QStringLiteral("name"), QFileInfo(file.path).fileName()}, {QStringLiteral("reason"), file.reason}});
    return files;
}

int AppState::liveCount() const
{
    const NoteList all = _repo.all();
    return int(std::count_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return !note->trashed; }));
}

int AppState::favoriteCount() const
{
    const NoteList all = _repo.all();
    return int(std::count_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return note->favorite && !note->trashed; }));
}

void AppState::setQuery(const QString& text)
{
    _filter.query = text;
    emit changed();
}

void AppState::setActiveTag(const QString& tag)
{
    _filter.activeTag = tag.isEmpty() ? std::nullopt : std::optional<QString>(tag);
    _filter.favoritesOnly = false;
    _filter.showTrash = false;
    emit changed();
}

void AppState::openTrash()
{
    _filter.showTrash = true;
    _filter.favoritesOnly = false;
    _filter.activeTag.reset();
    emit changed();
}

void AppState::toggleFavoritesFilter()
{
    _filter.favoritesOnly = !_filter.favoritesOnly;
    _filter.activeTag.reset();
    _filter.showTrash = false;
    emit changed();
}

void AppState::clearFilters()
{
    _filter = NoteFilter{};
    emit changed();
}

void AppState::setTheme(ThemeChoice choice)
{
    Profile::Changes changes;
    changes.themeChoice = choice;
    _profileStore.save(profile().copyWith(changes));
    emit changed();
}

void AppState::updateProfile(const Profile& profile)
{
    _profileStore.save(profile);
    emit changed();
}

bool AppState::chooseTheme(const QString& choiceName)
{
    const std::optional<ThemeChoice> choice = themeChoiceFromName(choiceName);
    if (!choice)
        return false;
    try {
        setTheme(*choice);
        return true;
    } catch (const OmbrelError&) {
        return false;
    }
}

void AppState::signOut() { signOutQuietly(_auth); }

QVariantList AppState::tagSummaries() const
{
    QVariantList list;
    for (const TagSummary& summary : _tagIndex.summaries())
        list.append(QVariantMap{{QStringLiteral("tag"), summary.tag}, {QStringLiteral("count"), summary.count}});
    return list;
}

void AppState::_onRepoChanges(const NoteList& notes)
{
    _notesLoaded = true;
    _tagIndex.rebuild(notes);
    _tags->setSummaries(_tagIndex.summaries());
    emit changed();
}
