// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_actions.h"

#include "shell/app_state.h"
#include "services/git_sync.h"
#include "services/notes_repo.h"
#include "util/errors.h"
#include "util/timestamp.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString defaultBranch = u"main"_s;

QCoro::Task<GitResult> initRepo(QString rootDir, Profile profile)
{
    const GitSync git(rootDir);
    if (!co_await git.gitAvailable())
        co_return GitResult::failure(u"git CLI saknas. Installera Git for Windows för att aktivera sync."_s);
    co_return co_await git.init(profile);
}

} // namespace

void SettingsActions::setState(AppState* state)
{
    if (_state == state)
        return;
    _state = state;
    emit stateChanged();
}

QString SettingsActions::rootDir() const { return _state ? _state->repo().rootDir() : QString(); }

QVariantMap SettingsActions::fieldsFromProfile() const
{
    if (!_state)
        return {};
    const Profile& profile = _state->profile();
    return {
        {u"displayName"_s, profile.displayName},
        {u"remoteUrl"_s, profile.gitRemoteUrl.value_or(QString())},
        {u"branch"_s, profile.gitBranch.value_or(defaultBranch)},
        {u"authorName"_s, profile.gitAuthorName.value_or(QString())},
        {u"authorEmail"_s, profile.gitAuthorEmail.value_or(QString())},
    };
}

bool SettingsActions::saveAll(const QString& displayName, const QString& remoteUrl, const QString& branch,
                              const QString& authorName, const QString& authorEmail)
{
    if (!_state)
        return false;
    Profile::Changes changes;
    changes.displayName = displayName.trimmed();
    changes.gitRemoteUrl = remoteUrl.trimmed();
    changes.gitBranch = branch.trimmed().isEmpty() ? defaultBranch : branch.trimmed();
    changes.gitAuthorName = authorName.trimmed();
    changes.gitAuthorEmail = authorEmail.trimmed();
    try {
        _state->updateProfile(_state->profile().copyWith(changes));
        return true;
    } catch (const OmbrelError& error) {
        _state->failures()->report(u"Inställningarna kunde inte sparas"_s, error);
        return false;
    }
}

void SettingsActions::gitInit()
{
    if (!_state)
        return;
    const Profile& profile = _state->profile();
    const bool mayBringNotes = !profile.gitRemoteUrl.value_or(QString()).isEmpty();
    _report(initRepo(rootDir(), profile), mayBringNotes);
}

void SettingsActions::gitCommit()
{
    if (_state)
        _report(GitSync(rootDir()).commitAll(u"ombrel: snapshot "_s + Timestamp::now().toString()), false);
}

void SettingsActions::gitPull()
{
    if (_state)
        _report(GitSync(rootDir()).pull(_state->profile()), true);
}

void SettingsActions::gitPush()
{
    if (_state)
        _report(GitSync(rootDir()).push(_state->profile()), false);
}

QCoro::Task<> SettingsActions::_report(QCoro::Task<GitResult> operation, bool reloadAfterSuccess)
{
    const QPointer<SettingsActions> self(this);
    const QPointer<NotesRepo> repo(&_state->repo());
    const QPointer<FailureReport> failures(_state->failures());
    _setRunning(_running + 1);
    bool running = true;
    const auto stopRunning = [&] {
        if (self && running)
            self->_setRunning(self->_running - 1);
        running = false;
    };
    try {
        const GitResult result = co_await std::move(operation);
        stopRunning();
        if (self)
            emit self->gitFinished(result.message());
        // The notes that git brought in are read even when the screen has closed meanwhile.
        if (reloadAfterSuccess && result.ok() && repo)
            repo->reload();
    } catch (const OmbrelError& error) {
        // A failure outside git itself: ".gitignore" not writable, the notes not readable again.
        stopRunning();
        if (failures)
            failures->report(u"Git-synken misslyckades"_s, error);
    }
}

void SettingsActions::_setRunning(int running)
{
    const bool wasBusy = busy();
    _running = running;
    if (busy() != wasBusy)
        emit busyChanged();
}
