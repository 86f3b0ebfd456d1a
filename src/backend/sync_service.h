#pragma once

#include "auth_service.h"
#include "backend_client.h"
#include "services/notes_repo.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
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
// ways and live: the repository's hooks push every saved note and delete the row of every deleted
// one, the realtime channel brings the changes of other devices, and every auth event (and every
// rejoin of the channel after a lost connection) pulls all rows once, the newer write winning per
// note. Failures never escape: they become `error` with the failure's text. Reconnects run one
// after the other, and events that ask for one while another runs are folded into one more run.
// The repository and the backend client must outlive the service.
class SyncService : public QObject {
    Q_OBJECT
    Q_PROPERTY(SyncStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)

public:
    // What this service has moved since it was made, for ombrel-cli's summary line.
    struct Counts {
        int pulled = 0;
        int pushed = 0;
    };

    // Installs the repository's hooks, listens to the auth events and starts the first reconnect.
    SyncService(AuthService& auth, NotesRepo& repo, BackendClient& backend, QObject* parent = nullptr);
    ~SyncService() override;

    SyncStatus status() const { return _status; }
    const std::optional<QString>& lastError() const { return _lastError; }
    const Counts& counts() const { return _counts; }
    // The text of every failure of this run, in order, also of those a later success covered.
    const QStringList& failures() const { return _failures; }
    bool isSubscribed() const { return _channel != nullptr; }
    // The channel is joined: changes of other devices arrive.
    bool isLive() const { return _channel && _channel->isJoined(); }

    // Asks for a reconnect and returns once no reconnect is running or wanted.
    QCoro::Task<> reconnect();
    // Pushes every local note that the last pull found newer than its row.
    QCoro::Task<> pushNewerThanRows();
    // Returns once no reconnect, push, remote deletion, change event or download is under way.
    QCoro::Task<> settle();
    // Removes the channel; until the next auth event no changes arrive.
    QCoro::Task<> leave();

signals:
    void changed();
    // A reconnect run or a transfer ended and nothing is under way any more.
    void settled();

private:
    // Counts one operation as under way for as long as it lives.
    class Transfer {
    public:
        explicit Transfer(SyncService& service);
        ~Transfer();
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;

    private:
        QPointer<SyncService> _service;
    };

    QString lastErrorText() const { return _lastError.value_or(QString()); }
    bool isBusy() const { return _reconnecting || _underWay > 0; }
    void endTransfer();

    void _setStatus(SyncStatus status, std::optional<QString> message = std::nullopt);
    void _fail(const QString& message);
    QCoro::Task<> _runReconnects();
    QCoro::Task<> _reconnect();
    QCoro::Task<> _pullAgain();
    QCoro::Task<> _disconnect();
    QCoro::Task<> _initialPull();
    void _subscribeRealtime();
    void _onNoteEvent(const RealtimeChange& change);
    QCoro::Task<> _pushNote(NotePtr note);
    QCoro::Task<> _pushOnce(NotePtr note);
    QCoro::Task<> _deleteNoteRemote(QString id);
    QCoro::Task<QStringList> _uploadAttachments(NotePtr note);
    QCoro::Task<> _ensureAttachmentsDownloaded(NotePtr note);
    QCoro::Task<QSet<QString>> _storedAttachments(QString noteId, QString userId);
    QString _userId() const;
    QString _attachmentPath(const QString& fileName) const;

    NotesRepo& _repo;
    AuthService& _auth;
    BackendClient& _sb;
    QPointer<NotesRepo> _repoAlive;
    SyncStatus _status = SyncStatus::Offline;
    std::optional<QString> _lastError;
    RealtimeChannel* _channel = nullptr;
    bool _ready = false;
    bool _reconnecting = false;
    bool _reconnectWanted = false;
    bool _pullWanted = false;
    int _underWay = 0;
    QSet<QString> _pushing;
    QHash<QString, NotePtr> _pushAgain;
    QStringList _newerThanRows;
    Counts _counts;
    QStringList _failures;
};
