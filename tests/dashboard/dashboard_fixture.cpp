// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard_fixture.h"

#include "services/notes_repo.h"
#include "shell/app_state.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DashboardFixture::clear()
{
    NotesRepo& repo = *services().repo;
    for (const NotePtr& note : repo.all())
        repo.permanentDelete(note);
    QStringList unreadable;
    for (const UnreadableFile& file : repo.unreadable()) {
        QFile::remove(file.path);
        unreadable.append(QFileInfo(file.path).fileName());
    }
    repo.applyFolderChanges(unreadable);
    services().state->clearFilters();
}

bool DashboardFixture::exists(const QString& id) const { return services().repo->byId(id) != nullptr; }

bool DashboardFixture::isFavorite(const QString& id) const
{
    const NotePtr note = services().repo->byId(id);
    return note && note->favorite;
}

bool DashboardFixture::isTrashed(const QString& id) const
{
    const NotePtr note = services().repo->byId(id);
    return note && note->trashed;
}

QUrl DashboardFixture::attachmentUrl(const QString& name) const
{
    return QUrl::fromLocalFile(QDir(services().repo->attachmentsDir()).filePath(name));
}

void DashboardFixture::writeNoteFile(const QString& name, const QString& text) const
{
    QFile file(QDir(services().repo->notesDir()).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

namespace {

// The real git with an identity of its own, failing the program when it fails.
void git(const QString& dir, const QStringList& arguments)
{
    const QStringList identity{"-c", "user.name=Annan enhet", "-c", "user.email=annan@example.org"};
    if (runGit(dir, identity + arguments).exitCode != 0)
        qFatal("git %s failed in %s", qPrintable(arguments.join(u' ')), qPrintable(dir));
}

} // namespace

int DashboardFixture::pullFromAnotherClone(const QString& editedId, const QString& title, const QString& body,
                                           const QString& removedId, const QString& addedTitle) const
{
    const QString data = dataDir();
    const QString remote = QDir(tempDir()).filePath(QStringLiteral("remote.git"));
    const QString clone = QDir(tempDir()).filePath(QStringLiteral("clone"));
    git(tempDir(), {"init", "-q", "--bare", "-b", "main", remote});
    git(data, {"init", "-q", "-b", "main"});
    git(data, {"add", "-A"});
    git(data, {"commit", "-q", "-m", "Anteckningar"});
    git(data, {"push", "-q", "-u", remote, "main"});
    git(tempDir(), {"clone", "-q", remote, clone});
    {
        NotesRepo other(clone);
        other.init();
        other.edit(other.byId(editedId), title, body);
        other.deleteNote(other.byId(removedId));
        Note added;
        added.title = addedTitle;
        other.create(added);
    }
    git(clone, {"add", "-A"});
    git(clone, {"commit", "-q", "-m", "Från en annan enhet"});
    git(clone, {"push", "-q"});
    const int pulled = runGit(data, {"pull", "-q", "--ff-only", remote, "main"}).exitCode;
    QDir(QDir(data).filePath(QStringLiteral(".git"))).removeRecursively();
    QDir(clone).removeRecursively();
    QDir(remote).removeRecursively();
    return pulled;
}
