// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_fixture.h"

#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "shell/app_state.h"
#include "shell/startup.h"

#include <QDir>

namespace {

void git(const QString& dir, const QStringList& arguments)
{
    if (runGit(dir, arguments).exitCode != 0)
        qFatal("git %s failed", qPrintable(arguments.join(' ')));
}

} // namespace

SettingsFixture::SettingsFixture()
{
    for (int i = 0; i < 12; ++i)
        addNote(NoteSeed{.title = QStringLiteral("Anteckning %1").arg(i + 1), .trashed = i < 3});
}

QVariantMap SettingsFixture::storedProfile() const
{
    ProfileStore store(Profile::empty(), dataDir());
    store.load();
    return store.profile().toJson().toVariantMap();
}

void SettingsFixture::resetProfile() { services().state->updateProfile(Profile::empty()); }

QString SettingsFixture::makeRemoteWithNote(const QString& title)
{
    const QString remote = QDir(tempDir()).filePath(QStringLiteral("remote.git"));
    const QString device = QDir(tempDir()).filePath(QStringLiteral("other-device"));
    QDir().mkpath(remote);
    git(remote, {"init", "-q", "--bare"});
    NotesRepo repo(device);
    repo.init();
    repo.rename(repo.create(), title);
    git(device, {"init", "-q"});
    git(device, {"checkout", "-q", "-B", "main"});
    git(device, {"add", "notes"});
    git(device, {"-c", "user.name=Bea", "-c", "user.email=bea@example.org", "commit", "-q", "-m", "från en annan enhet"});
    git(device, {"push", "-q", remote, "main"});
    return remote;
}

void SettingsFixture::forgetRepository() { QDir(QDir(dataDir()).filePath(QStringLiteral(".git"))).removeRecursively(); }
