// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app_harness.h"

#include <QString>
#include <QUrl>

// The application harness with the note checks the dashboard tests need. QML reaches it as
// `Fixture` (import Ombrel.Testing).
class DashboardFixture : public AppHarness {
    Q_OBJECT
public:
    // Deletes every note and every note file that could not be read, and clears the dashboard's
    // filters.
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool exists(const QString& id) const;
    Q_INVOKABLE bool isFavorite(const QString& id) const;
    Q_INVOKABLE bool isTrashed(const QString& id) const;
    Q_INVOKABLE QUrl attachmentUrl(const QString& name) const;
    // A file of this name and text in the notes folder, written as another program would.
    Q_INVOKABLE void writeNoteFile(const QString& name, const QString& text) const;
    // Another device's Ombrel, in a clone of the data folder shared through a bare repository,
    // edits one note (a new title, so its file is renamed), removes another and adds a third, and
    // pushes; then the real git pulls that into the running application's data folder, which is
    // no repository again afterwards. Gives the pull's exit code.
    Q_INVOKABLE int pullFromAnotherClone(const QString& editedId, const QString& title, const QString& body,
                                         const QString& removedId, const QString& addedTitle) const;
};
