#include "sync_service.h"

#include "models/note_document.h"
#include "util/errors.h"
#include "util/files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoroSignal>
#include <QCoroTimer>

#include <utility>

namespace {

const QString notesTable = QStringLiteral("notes");
const QString rowColumns = QStringLiteral("id, title, data, synced_attachments, updated_at");
const QString channelPrefix = QStringLiteral("public:notes:user=");
const QString idColumn = QStringLiteral("id");
const QString userColumn = QStringLiteral("user_id");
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

QString rowText(const QJsonObject& row, const QString& column)
{
    const QJsonValue value = row.value(column);
    if (!value.isString())
        throw OmbrelError(QStringLiteral("En rad från servern saknar %1 som text").arg(column));
    return value.toString();
}

// The backend writes its own ISO 8601 form ("+00:00", fewer fraction digits); all forms are read.
Timestamp rowTime(const QJsonObject& row)
{
    const QString text = rowText(row, QStringLiteral("updated_at"));
    const std::optional<Timestamp> time = Timestamp::parse(text);
    if (!time)
        throw OmbrelError(QStringLiteral("Raden %1 har en oläslig tid: %2").arg(row.value("id").toString(), text));
    return *time;
}

EqualityFilters rowsOf(const QString& userId) { return {{userColumn, userId}}; }

EqualityFilters rowOf(const QString& noteId, const QString& userId) { return {{idColumn, noteId}, {userColumn, userId}}; }

NotePtr rowNote(const QJsonObject& row)
{
    const QJsonValue data = row.value(QStringLiteral("data"));
    if (!data.isObject())
        throw OmbrelError(QStringLiteral("Raden %1 har inget dokument").arg(row.value("id").toString()));
    return std::make_shared<Note>(note_document::fromSyncJson(data.toObject()));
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

QHash<QString, NotePtr> indexById(const NoteList& notes)
{
    QHash<QString, NotePtr> index;
    index.reserve(notes.size());
    for (const NotePtr& note : notes) {
        if (!index.contains(note->id))
            index.insert(note->id, note);
    }
    return index;
}

} // namespace

SyncService::Transfer::Transfer(SyncService& service) : _service(&service) { ++service._underWay; }

SyncService::Transfer::~Transfer()
{
    if (_service)
        _service->endTransfer();
}

SyncService::SyncService(AuthService& auth, NotesRepo& repo, BackendClient& backend, QObject* parent)
    : QObject(parent), _repo(repo), _auth(auth), _sb(backend), _repoAlive(&repo)
{
    QPointer<SyncService> self(this);
    _repo.onPushNote = [self](const NotePtr& note) {
        if (self)
            startDetached(self->_pushNote(note));
    };
    _repo.onDeleteRemote = [self](const QString& id) {
        if (self)
            startDetached(self->_deleteNoteRemote(id));
    };
    connect(&_sb.auth(), &AuthClient::authEvent, this, [this] { startDetached(reconnect()); });
    startDetached(reconnect());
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

void SyncService::endTransfer()
{
    --_underWay;
    // Waiters are woken from the event loop, never from inside the step that just ended.
    QMetaObject::invokeMethod(this, &SyncService::settled, Qt::QueuedConnection);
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

QCoro::Task<> SyncService::reconnect()
{
    QPointer<SyncService> self(this);
    _reconnectWanted = true;
    if (!_reconnecting) {
        co_await _runReconnects();
        co_return;
    }
    while (self && _reconnecting)
        co_await qCoro(this, &SyncService::settled);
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
    while (self && _reconnecting)
        co_await qCoro(this, &SyncService::settled);
    if (self)
        co_await _disconnect();
}

QCoro::Task<> SyncService::_runReconnects()
{
    QPointer<SyncService> self(this);
    _reconnecting = true;
    while (_reconnectWanted || _pullWanted) {
        if (_reconnectWanted) {
            _reconnectWanted = _pullWanted = false;
            co_await _reconnect();
        } else {
            _pullWanted = false;
            co_await _pullAgain();
        }
        if (!self)
            co_return;
    }
    _reconnecting = false;
    QMetaObject::invokeMethod(this, &SyncService::settled, Qt::QueuedConnection);
}

QCoro::Task<> SyncService::_reconnect()
{
    QPointer<SyncService> self(this);
    co_await _disconnect();
    if (!self)
        co_return;
    if (!_auth.isLoggedIn()) {
        _ready = false;
        _setStatus(SyncStatus::Offline);
        co_return;
    }
    _setStatus(SyncStatus::Connecting);
    try {
        co_await _initialPull();
        if (!self)
            co_return;
        _subscribeRealtime();
        _setStatus(SyncStatus::Idle);
    } catch (const std::exception& error) {
        if (self)
            _fail(describe(error));
    }
}

// The realtime feed does not replay what happened while the connection was down, so a channel
// that joins again is followed by a pull.
QCoro::Task<> SyncService::_pullAgain()
{
    QPointer<SyncService> self(this);
    if (!_channel || !_auth.isLoggedIn())
        co_return;
    try {
        co_await _initialPull();
        if (self)
            _setStatus(SyncStatus::Idle);
    } catch (const std::exception& error) {
        if (self)
            _fail(describe(error));
    }
}

QCoro::Task<> SyncService::_disconnect()
{
    if (!_channel)
        co_return;
    co_await _sb.realtime().removeChannel(std::exchange(_channel, nullptr));
}

QCoro::Task<> SyncService::_initialPull()
{
    QPointer<SyncService> self(this);
    _setStatus(SyncStatus::Syncing);
    const QString userId = _userId();
    const QJsonArray rows = co_await _sb.tables().select(notesTable, rowColumns, rowsOf(userId));
    // At start-up the notes may still be read on worker threads: rows are compared with the whole
    // list, never with the empty one before it, or every row would look new and overwrite its file.
    while (self && !_repo.isLoaded())
        co_await qCoro(&_repo, &NotesRepo::changes);
    if (!self)
        co_return;
    QSet<QString> remoteIds;
    QStringList newerThanRows;
    const QHash<QString, NotePtr> local = indexById(_repo.all());
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString id = rowText(row, idColumn);
        remoteIds.insert(id);
        const Timestamp remoteTime = rowTime(row);
        const NotePtr known = local.value(id);
        if (known && known->modifiedAt >= remoteTime) {
            if (known->modifiedAt > remoteTime)
                newerThanRows.append(id);
            continue;
        }
        const NotePtr note = rowNote(row);
        _repo.applyRemote(note);
        ++_counts.pulled;
        co_await _ensureAttachmentsDownloaded(note);
        // Every stored note queues an announcement with a copy of the list; letting the event loop
        // deliver them keeps a large pull from holding thousands of copies at once.
        if (_counts.pulled % announcementBatch == 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self)
            co_return;
    }
    _newerThanRows = newerThanRows;
    _ready = true;
    const NoteList snapshot = _repo.all();
    for (const NotePtr& note : snapshot) {
        if (remoteIds.contains(note->id))
            continue;
        co_await _pushNote(note);
        if (!self)
            co_return;
    }
}

QCoro::Task<> SyncService::pushNewerThanRows()
{
    QPointer<SyncService> self(this);
    const QStringList ids = std::exchange(_newerThanRows, {});
    for (const QString& id : ids) {
        if (const NotePtr note = _repo.byId(id))
            co_await _pushNote(note);
        if (!self)
            co_return;
    }
}

void SyncService::_subscribeRealtime()
{
    const QString userId = _userId();
    RealtimeChannel* channel = _sb.realtime().channel(channelPrefix + userId);
    QPointer<SyncService> self(this);
    channel->onPostgresChanges({.event = QStringLiteral("*"),
                                .schema = QStringLiteral("public"),
                                .table = notesTable,
                                .filter = QStringLiteral("user_id=eq.") + userId},
                               [self](const RealtimeChange& change) {
                                   if (self)
                                       self->_onNoteEvent(change);
                               });
    connect(channel, &RealtimeChannel::rejoined, this, [this, channel] {
        if (_channel != channel)
            return;
        _pullWanted = true;
        if (!_reconnecting)
            startDetached(_runReconnects());
    });
    channel->subscribe();
    _channel = channel;
}

void SyncService::_onNoteEvent(const RealtimeChange& change)
{
    try {
        if (change.type == u"DELETE") {
            const QString id = change.oldRecord.value(idColumn).toString();
            if (!id.isEmpty())
                _repo.applyRemoteDelete(id);
            return;
        }
        const QString id = rowText(change.record, idColumn);
        const Timestamp remoteTime = rowTime(change.record);
        const NotePtr known = _repo.byId(id);
        if (known && known->modifiedAt >= remoteTime)
            return;
        const NotePtr note = rowNote(change.record);
        _repo.applyRemote(note);
        ++_counts.pulled;
        startDetached(_ensureAttachmentsDownloaded(note));
    } catch (const std::exception& error) {
        _fail(describe(error));
    }
}

// Pushes of one note run one after the other, and saves made meanwhile are folded into one more
// push of the note's latest state, so the row never ends older than the note.
QCoro::Task<> SyncService::_pushNote(NotePtr note)
{
    if (!_auth.isLoggedIn() || !_ready)
        co_return;
    const QString id = note->id;
    if (_pushing.contains(id)) {
        _pushAgain.insert(id, note);
        co_return;
    }
    QPointer<SyncService> self(this);
    Transfer transfer(*this);
    _pushing.insert(id);
    while (note && _auth.isLoggedIn() && _ready) {
        co_await _pushOnce(note);
        if (!self)
            co_return;
        note = _pushAgain.take(id);
    }
    _pushing.remove(id);
}

QCoro::Task<> SyncService::_pushOnce(NotePtr note)
{
    QPointer<SyncService> self(this);
    _setStatus(SyncStatus::Syncing);
    try {
        const QStringList names = co_await _uploadAttachments(note);
        if (!self)
            co_return;
        co_await _sb.tables().upsert(notesTable, noteRow(*note, _userId(), names));
        if (!self)
            co_return;
        ++_counts.pushed;
        _setStatus(SyncStatus::Idle);
    } catch (const std::exception& error) {
        if (self)
            _fail(describe(error));
    }
}

// A push of the same note that is under way ends first, so it cannot bring the row back.
QCoro::Task<> SyncService::_deleteNoteRemote(QString id)
{
    if (!_auth.isLoggedIn())
        co_return;
    QPointer<SyncService> self(this);
    Transfer transfer(*this);
    _pushAgain.remove(id);
    while (self && _pushing.contains(id))
        co_await qCoro(this, &SyncService::settled);
    if (!self)
        co_return;
    try {
        co_await _sb.tables().remove(notesTable, rowOf(id, _userId()));
    } catch (const std::exception& error) {
        if (self)
            _fail(describe(error));
    }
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
    Transfer transfer(*this);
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
