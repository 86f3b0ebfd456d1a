// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard_fixture.h"

#include "services/notes_repo.h"
#include "shell/app_state.h"
#include "shell/startup.h"

#include <QDir>

void DashboardFixture::clear()
{
    NotesRepo& repo = *services().repo;
    for (const NotePtr& note : repo.all())
        repo.permanentDelete(note);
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
