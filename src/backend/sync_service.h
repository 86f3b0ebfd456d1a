// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agreed_state.h"
#include "auth_service.h"
#include "backend_client.h"
#include "services/notes_repo.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QCoroTask>

#include <optional>

namespace sync_status {
Q_NAMESPACE
// What cloud sync is doing; the views rely on this order. The values are capitalised so that QML,
// which reads enum values only by capitalised names, sees them as they are.
enum class SyncStatus { Offline, Connecting, Syncing, Idle, Error };
Q_ENUM_NS(SyncStatus)
} // namespace sync_status
using sync_status::SyncStatus;

// Keeps the notes of the signed-in user and the user's rows of the table "notes" in step, both
// ways, by the revisions the server gives every write. Per note it remembers the revision and
// content last agreed with the server (AgreedState): a note whose content differs from that is
// changed here and is pushed, written only if its row is still at the agreed revision; a row
// that moved on meanwhile is merged, and where both texts changed the local one becomes a
// conflict copy. Pulls fetch only the rows and tombstones above a saved cursor. Every realtime
// event asks for a pull; saves and deletions ask for a push. All work runs one step after the
// other; a failed step is tried again with growing pauses. Failures never escape: they become
// `error` with the failure's text. The repository and the backend client must outlive the service.
class SyncService : public QObject {
    Q_OBJECT
    Q_PROPERTY(SyncStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)
    Q_PROPERTY(QStringList skippedRows READ skippedRows NOTIFY changed)
    Q_PROPERTY(QStringList refusedNotes READ refusedNoteTexts NOTIFY changed)
    Q_PROPERTY(QStringList notices READ notices NOTIFY changed)
    Q_PROPERTY(QString folderHeldFor READ folderHeldFor NOTIFY changed)

public:
    // What this service has moved since it was made, for ombrel-cli's summary line.
    struct Counts {
        int pulled = 0;
        int pushed = 0;
        int copies = 0;
    };

    static constexpr int pageSize = 500;
    static constexpr int pushBatch = 200;
    static constexpr std::chrono::seconds firstRetry{1};
    static constexpr std::chrono::seconds lastRetry{300};

    // Installs the repository's hooks, listens to the auth events and starts the first reconnect.
    // The agreed state is kept at statePath, by default beside the data folder (see AgreedState).
    SyncService(AuthService& auth, NotesRepo& repo, BackendClient& backend, QObject* parent = nullptr, QString statePath = {});
    ~SyncService() override;

    SyncStatus status() const { return _status; }
    const std::optional<QString>& lastError() const { return _lastError; }
    const Counts& counts() const { return _counts; }
    // The text of every failure of this run, in order, also of those a later success covered.
    const QStringList& failures() const { return _failures; }
    // Rows that could not be read, as "ID: reason"; they were skipped.
    const QStringList& skippedRows() const { return _skipped; }
    // Notes the server refused, by id, with its reason; they are tried again at the next connect.
    const QHash<QString, QString>& refusedNotes() const { return _refused; }
    // What sync did that the user should know of, such as a deleted note brought back.
    const QStringList& notices() const { return _notices; }
    // The address of the signed-in account while the data folder belongs to another account and
    // sync waits for adoptFolder(); empty otherwise.
    QString folderHeldFor() const { return _heldFor; }
    bool isSubscribed() const { return _channel != nullptr; }
    // The channel is joined: changes of other devices arrive.
    bool isLive() const { return _channel && _channel->isJoined(); }

    // Asks for a reconnect and returns once no step is running or wanted.
    QCoro::Task<> reconnect();
    // Returns once no step is running or wanted.
    QCoro::Task<> settle();
    // Waits for the steps under way, then removes the channel and stops retrying; until the next
    // auth event nothing is pulled or pushed.
    QCoro::Task<> leave();
    // Binds the data folder to the signed-in account, forgetting what was agreed with the other,
    // and syncs it: its notes are uploaded to this account, those synced under the other account
    // under new ids (NotesRepo::renewIds), since their ids name that account's rows.
    QCoro::Task<> adoptFolder();

signals:
    void changed();
    // A step ended and nothing is running or wanted any more.
    void settled();

private:
    struct PullPage;

    QString lastErrorText() const { return _lastError.value_or(QString()); }
    QStringList refusedNoteTexts() const;
    bool isBusy() const { return _running || _reconnectWanted || _pullWanted || _pushWanted; }

    void _setStatus(SyncStatus status, std::optional<QString> message = std::nullopt);
    void _fail(const QString& message);
    void _notice(const QString& message);
    void _want(bool& flag);
    void _scheduleRetry();
    QCoro::Task<> _run();
    QCoro::Task<> _reconnect();
    QCoro::Task<> _step(bool pull, bool pushAll);
    QCoro::Task<> _disconnect();
    bool _bindState(const QString& userId);
    void _subscribeRealtime();
    void _onNoteSaved(const NotePtr& note);
    void _onNoteDeleted(const QString& id);

    QCoro::Task<> _pull();
    QCoro::Task<PullPage> _fetchPage(qint64 cursor);
    QCoro::Task<> _applyRow(QJsonObject row);
    void _applyTombstone(const QString& id);
    void _merge(const NotePtr& local, const NotePtr& remote, qint64 revision);

    QCoro::Task<> _push(QSet<QString> ids);
    QCoro::Task<> _pushDeletes();
    QCoro::Task<> _insertBatch(NoteList notes);
    QCoro::Task<> _insertOne(NotePtr note);
    QCoro::Task<> _update(NotePtr note, AgreedNote agreed);
    QCoro::Task<> _resolveRefusedWrite(NotePtr note);
    QCoro::Task<QJsonObject> _noteRow(NotePtr note);
    void _acceptWritten(const QList<Note>& sent, const QJsonArray& written);
    void _skipOwnWrites(const QJsonArray& written);
    QCoro::Task<std::optional<QJsonObject>> _currentRow(QString id);

    QCoro::Task<QStringList> _uploadAttachments(NotePtr note);
    QCoro::Task<> _ensureAttachmentsDownloaded(NotePtr note);
    QCoro::Task<QSet<QString>> _storedAttachments(QString noteId, QString userId);
    QString _userId() const;
    QString _attachmentPath(const QString& fileName) const;

    NotesRepo& _repo;
    AuthService& _auth;
    BackendClient& _sb;
    QPointer<NotesRepo> _repoAlive;
    AgreedState _state;
    SyncStatus _status = SyncStatus::Offline;
    std::optional<QString> _lastError;
    RealtimeChannel* _channel = nullptr;
    bool _ready = false;
    bool _running = false;
    bool _left = false;
    bool _reconnectWanted = false;
    bool _pullWanted = false;
    bool _pushWanted = false;
    QSet<QString> _dirty;
    QTimer _retryTimer;
    int _retries = 0;
    QString _heldFor;
    Counts _counts;
    QStringList _failures;
    QStringList _skipped;
    QHash<QString, QString> _refused;
    QStringList _notices;
};
