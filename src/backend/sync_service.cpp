// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync_service.h"

#include "backend_error.h"
#include "models/note_document.h"
#include "util/errors.h"
#include "util/files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QCoroSignal>
#include <QCoroTimer>

#include <algorithm>
#include <utility>

namespace {

const QString notesTable = QStringLiteral("notes");
// Rows and tombstones above a cursor in one list, then the counter (see the migration).
const QString changesView = QStringLiteral("note_changes");
// Moves at every write of the user's rows; its events are small (see the migration).
const QString countersTable = QStringLiteral("note_revision_counters");
const QString rowColumns = QStringLiteral("id, title, data, synced_attachments, updated_at, revision");
const QString changeColumns = QStringLiteral("id, kind, title, data, synced_attachments, updated_at, revision");
const QString kindColumn = QStringLiteral("kind");
const QString tombstoneKind = QStringLiteral("tombstone");
const QString counterKind = QStringLiteral("counter");
const QString writtenColumns = QStringLiteral("id, revision");
const QString channelPrefix = QStringLiteral("public:notes:user=");
const QString idColumn = QStringLiteral("id");
const QString userColumn = QStringLiteral("user_id");
const QString revisionColumn = QStringLiteral("revision");
const QString attachmentsColumn = QStringLiteral("synced_attachments");
constexpr int announcementBatch = 100;

// A task that is not waited for runs to its end by itself; its frame goes when it is done.
void startDetached(QCoro::Task<> task) { Q_UNUSED(task); }

QString describe(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const OmbrelError*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

// A refusal of this one write (a 4xx other than an expired or unknown session), which must not
// hold up the other notes.
bool refusesThisWrite(const BackendError& error)
{
    return error.status() >= 400 && error.status() < 500 && error.status() != 401;
}

QString rowId(const QJsonObject& row)
{
    const QJsonValue value = row.value(idColumn);
    if (!value.isString() || value.toString().isEmpty())
        throw OmbrelError(QStringLiteral("raden saknar id"));
    return value.toString();
}

qint64 rowRevision(const QJsonObject& row)
{
    const QJsonValue value = row.value(revisionColumn);
    if (!value.isDouble() || value.toDouble() < 0)
        throw OmbrelError(QStringLiteral("raden saknar revision"));
    return qint64(value.toDouble());
}

EqualityFilters rowsOf(const QString& userId) { return {{userColumn, userId}}; }

EqualityFilters rowOf(const QString& noteId, const QString& userId) { return {{idColumn, noteId}, {userColumn, userId}}; }

EqualityFilters rowAt(const QString& noteId, const QString& userId, qint64 revision)
{
    return {{idColumn, noteId}, {userColumn, userId}, {revisionColumn, QString::number(revision)}};
}

// The note of a row, always under the row's id: a document that names another id cannot put its
// content into a different note.
NotePtr rowNote(const QJsonObject& row)
{
    const QJsonValue data = row.value(QStringLiteral("data"));
    if (!data.isObject())
        throw OmbrelError(QStringLiteral("raden har inget dokument"));
    auto note = std::make_shared<Note>(note_document::fromSyncJson(data.toObject()));
    note->id = rowId(row);
    return note;
}

QJsonObject noteRow(const Note& note, const QString& userId, const QStringList& attachmentNames)
{
    const QJsonObject document = QJsonDocument::fromJson(note_document::toSyncJson(note).toJson()).object();
    return {{"id", note.id},
            {"user_id", userId},
            {"title", note.title},
            {"data", document},
            {"synced_attachments", QJsonArray::fromStringList(attachmentNames)},
            {"updated_at", note.modifiedAt.toString()}};
}

// Image names come from links that other devices wrote. Only a plain file name stays inside the
// attachments folder (and inside the user's folder of the bucket).
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

QString displayTitle(const Note& note) { return note.title.isEmpty() ? note.id : note.title; }

} // namespace

// The rows and tombstones of one page, in revision order, and the cursor after them; `behind` when
// the server's counter is below the cursor.
struct SyncService::PullPage {
    struct Item {
        qint64 revision;
        QJsonObject row;
        bool tombstone;
    };
    QList<Item> items;
    qint64 cursor = 0;
    bool more = false;
    bool behind = false;
};

SyncService::SyncService(AuthService& auth, NotesRepo& repo, BackendClient& backend, QObject* parent, QString statePath)
    : QObject(parent), _repo(repo), _auth(auth), _sb(backend), _repoAlive(&repo),
      _state(statePath.isEmpty() ? AgreedState::defaultPathFor(repo.rootDir()) : statePath)
{
    QPointer<SyncService> self(this);
    _repo.onPushNote = [self](const NotePtr& note) {
        if (self)
            self->_onNoteSaved(note);
    };
    _repo.onDeleteRemote = [self](const QString& id) {
        if (self)
            self->_onNoteDeleted(id);
    };
    // A refreshed token reaches the channel through the backend client; nothing needs pulling.
    connect(&_sb.auth(), &AuthClient::authEvent, this, [this](AuthEvent event) {
        if (event == AuthEvent::TokenRefreshed)
            return;
        _left = false;
        _want(_reconnectWanted);
    });
    connect(&_sb.realtime(), &RealtimeClient::disconnected, this, [this] {
        if (_channel)
            _setStatus(SyncStatus::Error, QStringLiteral("Förbindelsen med servern bröts"));
    });
    _retryTimer.setSingleShot(true);
    connect(&_retryTimer, &QTimer::timeout, this, [this] { _want(_reconnectWanted); });
    _want(_reconnectWanted);
}

SyncService::~SyncService()
{
    if (_repoAlive) {
        _repo.onPushNote = nullptr;
        _repo.onDeleteRemote = nullptr;
    }
    if (_channel)
        startDetached(_sb.realtime().removeChannel(std::exchange(_channel, nullptr)));
}

QStringList SyncService::refusedNoteTexts() const
{
    QStringList texts;
    for (auto it = _refused.cbegin(); it != _refused.cend(); ++it) {
        const NotePtr note = _repo.byId(it.key());
        texts.append(QStringLiteral("%1: %2").arg(note ? displayTitle(*note) : it.key(), it.value()));
    }
    texts.sort();
    return texts;
}

void SyncService::_setStatus(SyncStatus status, std::optional<QString> message)
{
    _status = status;
    _lastError = std::move(message);
    emit changed();
}

void SyncService::_fail(const QString& message)
{
    _failures.append(message);
    _setStatus(SyncStatus::Error, message);
}

void SyncService::_notice(const QString& message)
{
    _notices.append(message);
    emit changed();
}

void SyncService::_want(bool& flag)
{
    if (_left)
        return;
    flag = true;
    if (!_running)
        startDetached(_run());
}

// 1 s, 2 s, 4 s … up to 5 min, each drawn between half and all of it, so that devices that failed
// together do not come back together.
void SyncService::_scheduleRetry()
{
    const qint64 ceiling = std::min<qint64>(qint64(firstRetry.count()) << std::min(_retries, 16), lastRetry.count()) * 1000;
    const qint64 delay = ceiling / 2 + qint64(QRandomGenerator::global()->bounded(double(ceiling) / 2));
    ++_retries;
    _retryTimer.start(std::chrono::milliseconds(delay));
}

QCoro::Task<> SyncService::reconnect()
{
    _want(_reconnectWanted);
    co_await settle();
}

QCoro::Task<> SyncService::settle()
{
    QPointer<SyncService> self(this);
    while (self && isBusy())
        co_await qCoro(this, &SyncService::settled);
}

QCoro::Task<> SyncService::leave()
{
    QPointer<SyncService> self(this);
    co_await settle();
    if (!self)
        co_return;
    _left = true;
    _retryTimer.stop();
    co_await _disconnect();
}

// The ids of notes synced under the other account are that account's rows, which no other account
// may write: those notes go up as new notes, under new ids. Notes never synced keep theirs. The
// ids are renewed before the folder changes hands, so that an interruption leaves the folder bound
// to the other account, and a second adoption renews what is left.
QCoro::Task<> SyncService::adoptFolder()
{
    try {
        _state.load();
        const QString userId = _userId();
        if (_state.account() != userId) {
            const QStringList synced = _state.agreedIds();
            _repo.renewIds(QSet<QString>(synced.cbegin(), synced.cend()));
        }
        _state.reset(userId);
        _state.save();
    } catch (const std::exception& error) {
        _fail(describe(error));
        co_return;
    }
    co_await reconnect();
}

QCoro::Task<> SyncService::_run()
{
    QPointer<SyncService> self(this);
    _running = true;
    while (_reconnectWanted || _pullWanted || _pushWanted) {
        if (std::exchange(_reconnectWanted, false)) {
            _pullWanted = _pushWanted = false;
            co_await _reconnect();
        } else {
            const bool pull = std::exchange(_pullWanted, false);
            _pushWanted = false;
            co_await _step(pull, false);
        }
        if (!self)
            co_return;
    }
    _running = false;
    QMetaObject::invokeMethod(this, &SyncService::settled, Qt::QueuedConnection);
}

QCoro::Task<> SyncService::_reconnect()
{
    QPointer<SyncService> self(this);
    _retryTimer.stop();
    _ready = false;
    co_await _disconnect();
    if (!self)
        co_return;
    _heldFor.clear();
    _refused.clear();
    if (!_auth.isLoggedIn()) {
        _setStatus(SyncStatus::Offline);
        co_return;
    }
    _setStatus(SyncStatus::Connecting);
    try {
        if (!_bindState(_userId()))
            co_return;
    } catch (const std::exception& error) {
        _fail(describe(error));
        co_return;
    }
    // At start-up the notes may still be read on worker threads: rows are compared with the whole
    // list, never with the empty one before it.
    _setStatus(SyncStatus::Syncing);
    while (self && !_repo.isLoaded())
        co_await qCoro(&_repo, &NotesRepo::changes);
    if (!self)
        co_return;
    // Subscribed before the pull, so that a change made while the pull runs asks for another.
    _subscribeRealtime();
    _ready = true;
    co_await _step(true, true);
}

// The data folder belongs to the account that first synced it; another account waits for the
// user's word before anything of the folder is uploaded.
bool SyncService::_bindState(const QString& userId)
{
    _state.load();
    if (_state.account().isEmpty()) {
        _state.reset(userId);
        _state.save();
    }
    if (_state.account() == userId)
        return true;
    _heldFor = _auth.email().value_or(userId);
    _setStatus(SyncStatus::Error, QStringLiteral("Mappen synkas med ett annat konto"));
    return false;
}

// A connect pulls and pushes every note; a later step pulls if asked and pushes the notes saved
// since.
QCoro::Task<> SyncService::_step(bool pull, bool pushAll)
{
    if (!_ready || !_auth.isLoggedIn())
        co_return;
    QPointer<SyncService> self(this);
    _setStatus(SyncStatus::Syncing);
    QSet<QString> ids;
    try {
        if (pull)
            co_await _pull();
        if (!self)
            co_return;
        ids = std::exchange(_dirty, {});
        if (pushAll) {
            for (const NotePtr& note : _repo.all())
                ids.insert(note->id);
        }
        co_await _pushDeletes();
        if (!self)
            co_return;
        co_await _push(ids);
        if (!self)
            co_return;
        _state.save();
        _retries = 0;
        _setStatus(SyncStatus::Idle);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // What was not pushed stays to be pushed: a later step that finds nothing else to do
        // must not report the folder as synced.
        _dirty.unite(ids);
        _fail(describe(error));
        _scheduleRetry();
    }
}

QCoro::Task<> SyncService::_disconnect()
{
    if (!_channel)
        co_return;
    co_await _sb.realtime().removeChannel(std::exchange(_channel, nullptr));
}

// The channel follows the user's counter: every write of the user's rows (by any client) moves it,
// and each of its events is a reason to pull, never the data itself.
void SyncService::_subscribeRealtime()
{
    const QString userId = _userId();
    RealtimeChannel* channel = _sb.realtime().channel(channelPrefix + userId);
    QPointer<SyncService> self(this);
    channel->onPostgresChanges({.event = QStringLiteral("*"),
                                .schema = QStringLiteral("public"),
                                .table = countersTable,
                                .filter = QStringLiteral("user_id=eq.") + userId},
                               [self](const RealtimeChange&) {
                                   if (self)
                                       self->_want(self->_pullWanted);
                               });
    // The pull may have read the rows before the server began to send this channel's events: one
    // more pull once it has joined (and after every rejoin) leaves no gap.
    const auto pullIfCurrent = [this, channel] {
        if (_channel == channel)
            _want(_pullWanted);
    };
    connect(channel, &RealtimeChannel::joined, this, pullIfCurrent);
    connect(channel, &RealtimeChannel::rejoined, this, pullIfCurrent);
    channel->subscribe();
    _channel = channel;
}

void SyncService::_onNoteSaved(const NotePtr& note)
{
    _dirty.insert(note->id);
    if (_ready)
        _want(_pushWanted);
}

void SyncService::_onNoteDeleted(const QString& id)
{
    _dirty.remove(id);
    const std::optional<AgreedNote> agreed = _state.note(id);
    if (!agreed)
        return;
    _state.forget(id);
    _state.addPendingDelete(id, agreed->revision);
    try {
        _state.save();
    } catch (const std::exception& error) {
        _fail(describe(error));
    }
    if (_ready)
        _want(_pushWanted);
}

QCoro::Task<> SyncService::_pull()
{
    QPointer<SyncService> self(this);
    bool more = true;
    while (self && more) {
        const PullPage page = co_await _fetchPage(_state.cursor());
        if (!self)
            co_return;
        if (page.behind) {
            // The server was reset or restored: everything agreed with it is forgotten and the
            // whole list is read again.
            _state.reset(_state.account());
            continue;
        }
        for (const PullPage::Item& item : page.items) {
            try {
                if (item.tombstone)
                    _applyTombstone(rowId(item.row));
                else
                    co_await _applyRow(item.row);
            } catch (const std::exception& error) {
                if (!self)
                    co_return;
                _skipped.append(QStringLiteral("%1: %2").arg(item.row.value(idColumn).toVariant().toString(), describe(error)));
                emit changed();
            }
            if (!self)
                co_return;
        }
        _state.setCursor(page.cursor);
        _state.save();
        more = page.more;
    }
}

// Rows and tombstones come in one list read in one snapshot, so the cursor never passes a
// revision that a page has not shown. The last page ends with the counter; a page that ends
// without it, with room to spare, comes from a server behind the cursor.
QCoro::Task<SyncService::PullPage> SyncService::_fetchPage(qint64 cursor)
{
    const QJsonArray changes
        = co_await _sb.tables().selectPage(changesView, changeColumns, rowsOf(_userId()), {revisionColumn, cursor, pageSize});
    PullPage page;
    page.cursor = cursor;
    bool counted = false;
    for (const QJsonValue& value : changes) {
        const QJsonObject change = value.toObject();
        const QString kind = change.value(kindColumn).toString();
        if (kind == counterKind) {
            counted = true;
            continue;
        }
        const qint64 revision = rowRevision(change);
        page.items.append({revision, change, kind == tombstoneKind});
        page.cursor = std::max(page.cursor, revision);
    }
    page.more = !counted && changes.size() >= pageSize;
    page.behind = !counted && !page.more && cursor > 0;
    co_return page;
}

QCoro::Task<> SyncService::_applyRow(QJsonObject row)
{
    const QString id = rowId(row);
    const qint64 revision = rowRevision(row);
    const NotePtr remote = rowNote(row);
    const auto pending = _state.pendingDeletes().constFind(id);
    if (pending != _state.pendingDeletes().cend()) {
        if (*pending >= revision)
            co_return;
        // Edited elsewhere after it was deleted here: the edit wins.
        _state.removePendingDelete(id);
    }
    const NotePtr local = _repo.byId(id);
    if (local && note_fingerprint::content(*local) == note_fingerprint::content(*remote)) {
        _state.agree(id, AgreedNote::of(*local, revision));
        co_return;
    }
    if (local && _state.changedHere(*local)) {
        _merge(local, remote, revision);
    } else {
        _repo.applyRemote(remote);
        _state.agree(id, AgreedNote::of(*remote, revision));
        ++_counts.pulled;
    }
    co_await _ensureAttachmentsDownloaded(remote);
    // Every stored note queues an announcement with a copy of the list; letting the event loop
    // deliver them keeps a large pull from holding thousands of copies at once.
    if (_counts.pulled % announcementBatch == 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Both sides changed since the agreed revision. The text of one side wins where only one side
// changed it; where both did, the server's text keeps the id and the local one becomes a conflict
// copy. Favourite, trash and tags are taken from the side that changed them.
void SyncService::_merge(const NotePtr& local, const NotePtr& remote, qint64 revision)
{
    const QString id = remote->id;
    const std::optional<AgreedNote> base = _state.note(id);
    const QByteArray localText = note_fingerprint::text(*local);
    const QByteArray remoteText = note_fingerprint::text(*remote);
    Note merged = *remote;
    if (localText != remoteText) {
        if (base && remoteText == base->textHash) {
            merged.title = local->title;
            merged.setBody(local->compactBody());
            merged.attachments = local->attachments;
            merged.modifiedAt = local->modifiedAt;
        } else if (!base || localText != base->textHash) {
            const QString key
                = QStringLiteral("%1:%2:%3").arg(id).arg(revision).arg(QString::fromLatin1(note_fingerprint::content(*local)));
            if (!_state.hasCopy(key)) {
                _repo.createConflictCopy(*local, id);
                _state.addCopy(key);
                ++_counts.copies;
            }
        }
    }
    if (base) {
        if (local->favorite != base->favorite)
            merged.favorite = local->favorite;
        if (local->trashed != base->trashed) {
            merged.trashed = local->trashed;
            merged.trashedAt = local->trashedAt;
        }
        if (local->tags != base->tags)
            merged.tags = local->tags;
    }
    _repo.applyRemote(std::make_shared<Note>(merged));
    _state.agree(id, AgreedNote::of(*remote, revision));
    ++_counts.pulled;
    if (note_fingerprint::content(merged) != note_fingerprint::content(*remote)) {
        _dirty.insert(id);
        _want(_pushWanted);
    }
}

// A note deleted elsewhere goes here too, unless it was edited here since: then the edit wins and
// the note is written again.
void SyncService::_applyTombstone(const QString& id)
{
    _state.removePendingDelete(id);
    const NotePtr local = _repo.byId(id);
    if (local && _state.changedHere(*local)) {
        _state.forget(id);
        _dirty.insert(id);
        _notice(QStringLiteral("”%1” raderades på en annan enhet men hade ändrats här och finns kvar").arg(displayTitle(*local)));
        return;
    }
    _state.forget(id);
    if (local) {
        _repo.applyRemoteDelete(id);
        ++_counts.pulled;
    }
}

QCoro::Task<> SyncService::_push(QSet<QString> ids)
{
    QPointer<SyncService> self(this);
    QStringList ordered(ids.cbegin(), ids.cend());
    ordered.sort();
    NoteList fresh;
    for (const QString& id : ordered) {
        const NotePtr note = _repo.byId(id);
        if (!note || !_state.changedHere(*note))
            continue;
        if (const std::optional<AgreedNote> agreed = _state.note(id)) {
            co_await _update(note, *agreed);
            if (!self)
                co_return;
        } else {
            fresh.append(note);
        }
    }
    for (qsizetype start = 0; start < fresh.size(); start += pushBatch) {
        co_await _insertBatch(fresh.mid(start, pushBatch));
        if (!self)
            co_return;
        _state.save();
    }
}

// A deletion is made only on the row as it was agreed; a row edited elsewhere meanwhile comes
// back instead.
QCoro::Task<> SyncService::_pushDeletes()
{
    QPointer<SyncService> self(this);
    const QHash<QString, qint64> pending = _state.pendingDeletes();
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QJsonArray deleted = co_await _sb.tables().remove(notesTable, rowAt(it.key(), _userId(), it.value()));
        if (!self)
            co_return;
        _state.removePendingDelete(it.key());
        _state.save();
        if (!deleted.isEmpty())
            continue;
        if (const std::optional<QJsonObject> current = co_await _currentRow(it.key())) {
            co_await _applyRow(*current);
            if (!self)
                co_return;
            _notice(QStringLiteral("En anteckning som raderades här hade ändrats på en annan enhet och kom tillbaka"));
        }
    }
}

QCoro::Task<> SyncService::_insertBatch(NoteList notes)
{
    if (notes.size() == 1) {
        co_await _insertOne(notes.first());
        co_return;
    }
    QPointer<SyncService> self(this);
    QJsonArray rows;
    QList<Note> sent;
    for (const NotePtr& note : notes) {
        sent.append(*note);
        rows.append(co_await _noteRow(note));
        if (!self)
            co_return;
    }
    try {
        const QJsonArray written = co_await _sb.tables().insert(notesTable, rows, writtenColumns);
        if (!self)
            co_return;
        _acceptWritten(sent, written);
        co_return;
    } catch (const BackendError& error) {
        if (!refusesThisWrite(error))
            throw;
    }
    // One row of the batch was refused (an id that exists, a row the server will not take): each
    // note goes on its own, so that the others are not held up.
    for (const NotePtr& note : notes) {
        co_await _insertOne(note);
        if (!self)
            co_return;
    }
}

QCoro::Task<> SyncService::_insertOne(NotePtr note)
{
    QPointer<SyncService> self(this);
    const Note sent = *note;
    const QJsonObject row = co_await _noteRow(note);
    if (!self)
        co_return;
    QJsonArray rows;
    rows.append(row);
    std::optional<BackendError> refusal;
    try {
        const QJsonArray written = co_await _sb.tables().insert(notesTable, rows, writtenColumns);
        if (!self)
            co_return;
        _acceptWritten({sent}, written);
        co_return;
    } catch (const BackendError& error) {
        if (!refusesThisWrite(error))
            throw;
        refusal = error;
    }
    if (refusal->status() == 409) {
        co_await _resolveRefusedWrite(note);
        co_return;
    }
    _refused.insert(sent.id, refusal->message());
    emit changed();
}

// Written only while the row is still at the agreed revision.
QCoro::Task<> SyncService::_update(NotePtr note, AgreedNote agreed)
{
    QPointer<SyncService> self(this);
    const Note sent = *note;
    const QJsonObject row = co_await _noteRow(note);
    if (!self)
        co_return;
    std::optional<BackendError> refusal;
    try {
        const QJsonArray written
            = co_await _sb.tables().update(notesTable, rowAt(sent.id, _userId(), agreed.revision), row, writtenColumns);
        if (!self)
            co_return;
        if (!written.isEmpty()) {
            _acceptWritten({sent}, written);
            co_return;
        }
    } catch (const BackendError& error) {
        if (!refusesThisWrite(error))
            throw;
        refusal = error;
    }
    if (refusal) {
        _refused.insert(sent.id, refusal->message());
        emit changed();
        co_return;
    }
    co_await _resolveRefusedWrite(note);
}

// The row moved on, or exists where none was expected. When it carries what was sent (a retry
// after a lost answer) it is simply agreed; otherwise it is merged, and what is still changed here
// goes up with the next push. A row deleted meanwhile is written again: the edit wins.
QCoro::Task<> SyncService::_resolveRefusedWrite(NotePtr note)
{
    QPointer<SyncService> self(this);
    const std::optional<QJsonObject> current = co_await _currentRow(note->id);
    if (!self)
        co_return;
    if (current) {
        co_await _applyRow(*current);
        co_return;
    }
    if (_state.note(note->id)) {
        _state.forget(note->id);
        _notice(QStringLiteral("”%1” raderades på en annan enhet men hade ändrats här och finns kvar").arg(displayTitle(*note)));
        _dirty.insert(note->id);
        _want(_pushWanted);
        co_return;
    }
    _refused.insert(note->id, QStringLiteral("id:t används redan av en annan användare"));
    emit changed();
}

QCoro::Task<QJsonObject> SyncService::_noteRow(NotePtr note)
{
    const Note snapshot = *note;
    const QStringList names = co_await _uploadAttachments(note);
    co_return noteRow(snapshot, _userId(), names);
}

// The server took these notes as the rows it gave back: each is agreed at its row's revision.
void SyncService::_acceptWritten(const QList<Note>& sent, const QJsonArray& written)
{
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue& row : written)
        byId.insert(row.toObject().value(idColumn).toString(), row.toObject());
    for (const Note& note : sent) {
        _refused.remove(note.id);
        _state.agree(note.id, AgreedNote::of(note, rowRevision(byId.value(note.id))));
    }
    _counts.pushed += int(sent.size());
    _skipOwnWrites(written);
}

// Rows this device just wrote need no pulling. When they follow the cursor without a gap, no other
// write came in between, and the cursor moves past them.
void SyncService::_skipOwnWrites(const QJsonArray& written)
{
    QList<qint64> revisions;
    for (const QJsonValue& row : written)
        revisions.append(rowRevision(row.toObject()));
    std::sort(revisions.begin(), revisions.end());
    for (qint64 revision : revisions) {
        if (revision != _state.cursor() + 1)
            return;
        _state.setCursor(revision);
    }
}

QCoro::Task<std::optional<QJsonObject>> SyncService::_currentRow(QString id)
{
    co_return co_await _sb.tables().selectFirst(notesTable, rowColumns, rowOf(id, _userId()));
}

// The row lists only names known to be in storage: stored before, or uploaded now. A failed
// upload, or a file this device lacks, stays off the list, so a later push (from any device that
// has the file) uploads it.
QCoro::Task<QStringList> SyncService::_uploadAttachments(NotePtr note)
{
    if (note->attachments.isEmpty())
        co_return QStringList();
    QPointer<SyncService> self(this);
    const QString userId = _userId();
    QSet<QString> stored = co_await _storedAttachments(note->id, userId);
    QStringList names;
    for (const QString& link : QStringList(note->attachments)) {
        if (!self)
            co_return names;
        const QString name = note_document::attachmentFileName(link);
        if (!isPlainFileName(name))
            continue;
        if (!stored.contains(name)) {
            const QString path = _attachmentPath(name);
            if (!QFileInfo::exists(path))
                continue;
            try {
                co_await _sb.storage().upload(note_document::attachmentsBucket, note_document::attachmentObjectPath(userId, name),
                                              files::read(path));
            } catch (const std::exception&) {
                continue;
            }
            stored.insert(name);
        }
        names.append(name);
    }
    co_return names;
}

QCoro::Task<QSet<QString>> SyncService::_storedAttachments(QString noteId, QString userId)
{
    try {
        const std::optional<QJsonObject> row
            = co_await _sb.tables().selectFirst(notesTable, attachmentsColumn, rowOf(noteId, userId));
        if (row)
            co_return note_document::readSyncedAttachments(row->value(attachmentsColumn));
    } catch (const std::exception&) {
        // Unknown: every image that exists here is uploaded again.
    }
    co_return QSet<QString>();
}

QCoro::Task<> SyncService::_ensureAttachmentsDownloaded(NotePtr note)
{
    if (note->attachments.isEmpty())
        co_return;
    const std::optional<BackendUser> user = _auth.user();
    if (!user)
        co_return;
    QPointer<SyncService> self(this);
    const QString userId = user->id;
    for (const QString& link : QStringList(note->attachments)) {
        if (!self)
            co_return;
        const QString name = note_document::attachmentFileName(link);
        if (!isPlainFileName(name) || QFileInfo::exists(_attachmentPath(name)))
            continue;
        try {
            const QByteArray bytes = co_await _sb.storage().download(note_document::attachmentsBucket,
                                                                     note_document::attachmentObjectPath(userId, name));
            if (!self)
                co_return;
            files::makeFolder(_repo.attachmentsDir());
            files::writeAtomically(_attachmentPath(name), bytes);
        } catch (const std::exception&) {
            // Tried again when the note next arrives from another device.
        }
    }
}

QString SyncService::_userId() const
{
    const std::optional<BackendUser> user = _auth.user();
    if (!user)
        throw OmbrelError(QStringLiteral("Ingen är inloggad"));
    return user->id;
}

QString SyncService::_attachmentPath(const QString& fileName) const { return QDir(_repo.attachmentsDir()).filePath(fileName); }
