// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync_fixture.h"

#include <QJsonArray>
#include <QTest>

Device::Device(DevServerSession& server) : _server(server)
{
    client = std::make_unique<BackendClient>(BackendConfig::make(server.url().toString(), server.key()),
                                             std::make_unique<FileSessionStore>(_dir.filePath("session.json")));
    auth = std::make_unique<AuthService>(client->auth());
    repo = std::make_unique<NotesRepo>(dataDir());
    repo->init();
    sync = std::make_unique<SyncService>(*auth, *repo, *client, nullptr, statePath());
}

Device::~Device()
{
    if (sync)
        blockingWait(sync->leave());
}

void Device::signIn(const QString& email)
{
    startSignIn(email);
    QTRY_VERIFY_WITH_TIMEOUT(sync->isLive() && sync->status() == SyncStatus::Idle, 10000);
}

void Device::startSignIn(const QString& email)
{
    blockingWait(auth->requestOtp(email));
    blockingWait(auth->verifyOtp(email, _server.http().latestCode(AuthService::normalisedEmail(email))));
}

void Device::goAway()
{
    blockingWait(sync->leave());
    sync.reset();
}

void Device::comeBack()
{
    sync = std::make_unique<SyncService>(*auth, *repo, *client, nullptr, statePath());
    settle();
}

void Device::settle() { blockingWait(sync->settle()); }

NoteList Device::conflictCopies() const
{
    NoteList copies;
    for (const NotePtr& note : repo->all()) {
        if (!note->conflictOf.isEmpty())
            copies.append(note);
    }
    return copies;
}

QJsonObject Device::row(const QString& noteId)
{
    const auto found = blockingWait(client->tables().selectFirst(
        "notes", "id, title, data, synced_attachments, updated_at, revision", {{"id", noteId}, {"user_id", userId()}}));
    return found.value_or(QJsonObject());
}

void Device::writeRow(const QJsonObject& row)
{
    const HttpReply reply = _server.http().postJson("/rest/v1/notes", row, auth->session()->accessToken,
                                                    {{"Prefer", "resolution=merge-duplicates"}});
    QVERIFY2(reply.status == 201 || reply.status == 200, reply.body.constData());
}

void Device::deleteRow(const QString& noteId)
{
    const HttpReply reply = _server.http().send("DELETE", "/rest/v1/notes?id=eq." + noteId, {}, {}, auth->session()->accessToken);
    QCOMPARE(reply.status, 204);
}

NotePtr writeNote(NotesRepo& repo, const QString& body)
{
    const NotePtr note = repo.create();
    note->onBodyEdited(body);
    repo.save(note);
    return note;
}

QString bodyOf(const NotesRepo& repo, const QString& id)
{
    const NotePtr note = repo.byId(id);
    return note ? note->body() : QString();
}
