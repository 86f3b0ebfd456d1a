// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_service.h"
#include "backend_client.h"
#include "blocking_wait.h"
#include "devserver_session.h"
#include "services/notes_repo.h"
#include "sync_service.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// One device: its own data folder and session file, a backend client, the auth service, the
// repository and the sync service, as start-up wires them.
class Device {
public:
    explicit Device(DevServerSession& server);
    ~Device();

    // Signs in through the devserver's mailbox and waits until sync is idle and its channel joined.
    void signIn(const QString& email);
    // Signs in through the mailbox and returns at once.
    void startSignIn(const QString& email);
    QString userId() const { return auth->user()->id; }
    QString dataDir() const { return _dir.filePath("data"); }
    QString statePath() const { return _dir.filePath("sync-state.json"); }

    // Stops syncing, as a device that is switched off: its notes can still be changed.
    void goAway();
    // Starts syncing again, still signed in, and waits until everything is through.
    void comeBack();
    // Waits until nothing is under way.
    void settle();
    // The notes that are conflict copies.
    NoteList conflictCopies() const;

    // The user's row of this note, as the backend holds it; empty when there is none.
    QJsonObject row(const QString& noteId);
    // Writes a row the way another client could: the given columns, as they stand.
    void writeRow(const QJsonObject& row);
    // Deletes the user's row of this note, as another client could.
    void deleteRow(const QString& noteId);

    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<NotesRepo> repo;
    std::unique_ptr<SyncService> sync;

private:
    DevServerSession& _server;
    QTemporaryDir _dir;
};

// A new note with this body, saved (and so pushed when signed in).
NotePtr writeNote(NotesRepo& repo, const QString& body);
// The body of the note with this id, empty while the repository has no such note.
QString bodyOf(const NotesRepo& repo, const QString& id);
