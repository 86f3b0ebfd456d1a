#include "sync_fixture.h"

#include "services/notes_loader.h"
#include "util/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// Two devices of one user against one devserver: every change on one reaches the other.
class TestSyncService : public QObject {
    Q_OBJECT

private:
    DevServerSession* _server = nullptr;
    std::unique_ptr<Device> _a;
    std::unique_ptr<Device> _b;

    // A user of its own for every test, so that no rows of another test come along.
    QString email() const
    {
        return QStringLiteral("%1@example.com").arg(QString::fromLatin1(QTest::currentTestFunction()).toLower());
    }

    void signInBoth()
    {
        _a->signIn(email());
        _b->signIn(email());
    }

    // A row written by another client: "+00:00" and fewer fraction digits, data as an object.
    QJsonObject foreignRow(const QString& id, const QString& body, const QString& updatedAt,
                           const QJsonArray& attachments = {}) const
    {
        return {{"id", id},
                {"user_id", _a->userId()},
                {"title", "Från en annan klient"},
                {"data",
                 QJsonObject{{"id", id},
                             {"title", "Från en annan klient"},
                             {"body", body},
                             {"attachments", attachments},
                             {"modifiedAt", updatedAt}}},
                {"synced_attachments", QJsonArray()},
                {"updated_at", updatedAt}};
    }

    static QStringList filesUnder(const QString& root)
    {
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(root).relativeFilePath(it.next()));
        return found;
    }

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
    }

    void init()
    {
        _a = std::make_unique<Device>(*_server);
        _b = std::make_unique<Device>(*_server);
    }

    void cleanup()
    {
        _server->reset();
        _a.reset();
        _b.reset();
    }

    void changesFollowFromOneDeviceToTheOther()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Första raden");
        // The note arrives once created and again with its body; the second event may come later.
        QTRY_COMPARE(bodyOf(*_b->repo, note->id), "Första raden");

        note->onBodyEdited("Ändrad text");
        _a->repo->save(note);
        QTRY_COMPARE(_b->repo->byId(note->id)->body, "Ändrad text");

        const QString oldPath = _b->repo->byId(note->id)->filePath;
        _a->repo->rename(note, "Ny titel");
        QTRY_COMPARE(_b->repo->byId(note->id)->title, "Ny titel");
        QVERIFY(!QFile::exists(oldPath));
        QVERIFY(QFile::exists(_b->repo->byId(note->id)->filePath));
        QVERIFY(_b->repo->byId(note->id)->filePath.contains("Ny titel"));

        _a->repo->moveToTrash(note);
        QTRY_VERIFY(_b->repo->byId(note->id)->trashed);
        _a->repo->restoreFromTrash(note);
        QTRY_VERIFY(!_b->repo->byId(note->id)->trashed);
        _a->repo->toggleFavorite(note);
        QTRY_VERIFY(_b->repo->byId(note->id)->favorite);

        const QString bPath = _b->repo->byId(note->id)->filePath;
        _a->repo->permanentDelete(note);
        QTRY_VERIFY(!_b->repo->byId(note->id));
        QVERIFY(!QFile::exists(bPath));
        QVERIFY(_a->row(note->id).isEmpty());
    }

    void anImageIsUploadedOnceAndDownloadedWithItsBytes()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Med bild");
        const QByteArray bytes("\x89PNG\r\n\x1a\n-bytes-of-an-image", 26);
        const QString link = _a->repo->addImageToNote(note, bytes, "png");
        const QString name = link.section('/', -1);
        const QString bFile = QDir(_b->repo->attachmentsDir()).filePath(name);
        QTRY_VERIFY(QFile::exists(bFile));
        QCOMPARE(files::read(bFile), bytes);
        QCOMPARE(_a->row(note->id).value("synced_attachments").toArray(), QJsonArray{name});

        // Stored already: a later push does not upload it again, so failing uploads change nothing.
        _server->failNext("/storage/v1/object", 503, 5, "POST");
        note->onBodyEdited("Med bild, ändrad");
        _a->repo->save(note);
        QTRY_COMPARE(_b->repo->byId(note->id)->body, "Med bild, ändrad");
        QCOMPARE(_a->row(note->id).value("synced_attachments").toArray(), QJsonArray{name});
    }

    void theEchoOfOwnPushesChangesNothing()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Eget eko");
        QTRY_VERIFY(_b->repo->byId(note->id));
        // Events reach A in order: once B's change is in, the echo of A's own push has been handled.
        writeNote(*_b->repo, "Från B");
        QTRY_COMPARE(_a->repo->all().size(), 2);
        QTRY_COMPARE(_a->repo->all().first()->body, "Från B");
        QCOMPARE(_a->repo->byId(note->id).get(), note.get());
    }

    void olderRemoteChangesAreDroppedAndUnknownOnesCreated()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Lokal och nyare");
        QTRY_VERIFY(_b->repo->byId(note->id));
        _a->writeRow(foreignRow(note->id, "Äldre", "2020-01-01T10:00:00.5+00:00"));
        _a->writeRow(foreignRow("foreign-1", "Ny från annan klient", "2024-05-01T10:00:00.25+00:00"));
        QTRY_VERIFY(_a->repo->byId("foreign-1"));
        QCOMPARE(_a->repo->byId("foreign-1")->body, "Ny från annan klient");
        QCOMPARE(_a->repo->byId("foreign-1")->modifiedAt, *Timestamp::parse(u"2024-05-01T10:00:00.250Z"));
        QCOMPARE(_a->repo->byId(note->id)->body, "Lokal och nyare");
        QCOMPARE(_a->sync->status(), SyncStatus::Idle);
    }

    void aPullWaitsForTheNotesStillBeingRead()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Lokal och nyare");
        QTRY_VERIFY(_b->repo->byId(note->id) && _b->repo->byId(note->id)->body == "Lokal och nyare");
        const QString path = _b->repo->byId(note->id)->filePath;
        blockingWait(_b->sync->settle());
        blockingWait(_b->sync->leave());
        _b->sync.reset();
        _b->repo.reset();
        _a->writeRow(foreignRow(note->id, "Äldre", "2020-01-01T10:00:00.5+00:00"));

        // B starts again, still signed in, with its notes not yet read.
        _b->repo = std::make_unique<NotesRepo>(_b->dataDir());
        _b->repo->prepareFolders();
        _b->sync = std::make_unique<SyncService>(*_b->auth, *_b->repo, *_b->client);
        QTest::qWait(1000);
        const SyncStatus whileReading = _b->sync->status();
        const QString bodyWhileReading = NotesRepo::readNoteFile(path).body;
        _b->repo->takeLoaded(NotesLoader::load(_b->repo->notesDir()));
        QCOMPARE(whileReading, SyncStatus::Syncing);
        QCOMPARE(bodyWhileReading, "Lokal och nyare");

        blockingWait(_b->sync->settle());
        QCOMPARE(_b->sync->status(), SyncStatus::Idle);
        QCOMPARE(_b->repo->byId(note->id)->body, "Lokal och nyare");
        QCOMPARE(NotesRepo::readNoteFile(path).body, "Lokal och nyare");
    }

    void connectingUploadsLocalOnlyNotesAndLeavesEqualOnesAlone()
    {
        _a->signIn(email());
        const NotePtr localOnly = writeNote(*_b->repo, "Bara här");
        const NotePtr equal = writeNote(*_b->repo, "Lokal text");
        const QString sameTime = equal->modifiedAt.toString().replace("Z", "+00:00");
        _a->writeRow(foreignRow(equal->id, "Radens text", sameTime));

        _b->signIn(email());
        QCOMPARE(_a->row(localOnly->id).value("data").toObject().value("body").toString(), "Bara här");
        QCOMPARE(_b->repo->byId(equal->id).get(), equal.get());
        QCOMPARE(_a->row(equal->id).value("data").toObject().value("body").toString(), "Radens text");
        QCOMPARE(_b->sync->counts().pulled, 0);
    }

    void aNoteSavedWhileSignedOutGoesUpAtItsNextSave()
    {
        _a->signIn(email());
        const NotePtr note = writeNote(*_a->repo, "Före utloggning");
        QTRY_COMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Före utloggning");

        blockingWait(_a->auth->signOut());
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Offline);
        QVERIFY(!_a->sync->isSubscribed());
        QCOMPARE(_a->repo->all().size(), 1);
        QVERIFY(QFile::exists(note->filePath));
        note->onBodyEdited("Utloggad");
        _a->repo->save(note);

        _a->signIn(email());
        QCOMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Före utloggning");
        _a->repo->save(note);
        QTRY_COMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Utloggad");
    }

    void aTokenRefreshReconnects()
    {
        _a->signIn(email());
        QList<SyncStatus> seen;
        connect(_a->sync.get(), &SyncService::changed, this, [&] { seen.append(_a->sync->status()); });
        blockingWait(_a->client->auth().refresh());
        QTRY_VERIFY(_a->sync->isLive() && _a->sync->status() == SyncStatus::Idle);
        QCOMPARE(seen, (QList<SyncStatus>{SyncStatus::Connecting, SyncStatus::Syncing, SyncStatus::Idle}));
    }

    void overlappingReconnectsLeaveOneChannel()
    {
        _a->signIn(email());
        for (int i = 0; i < 3; ++i)
            QCoro::Task<> started = _a->sync->reconnect();
        blockingWait(_a->client->auth().refresh());
        blockingWait(_a->sync->reconnect());
        QVERIFY(_a->sync->isSubscribed());
        blockingWait(_a->sync->leave());
        // The socket closes only when no channel is left in the client.
        QTRY_VERIFY(!_a->client->realtime().isConnected());
    }

    void aFailedPushReportsAndTheNextOneRecovers()
    {
        _a->signIn(email());
        const NotePtr note = writeNote(*_a->repo, "Misslyckas först");
        blockingWait(_a->sync->settle());
        _server->failNext("/rest/v1/notes", 503, 1, "POST");
        _a->repo->save(note);
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Error);
        QVERIFY(!_a->sync->lastError().value_or(QString()).isEmpty());
        _a->repo->save(note);
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Idle);
        QVERIFY(!_a->sync->lastError());
        QCOMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Misslyckas först");
    }

    void changesMadeWhileTheWebsocketWasDownArriveAfterTheRejoin()
    {
        signInBoth();
        _server->closeWebsockets();
        QTRY_VERIFY(!_b->client->realtime().isConnected());
        const NotePtr note = writeNote(*_a->repo, "Medan B var nere");
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Idle);
        QVERIFY(!_b->repo->byId(note->id));
        QTRY_VERIFY_WITH_TIMEOUT(_b->repo->byId(note->id), 10000);
        QCOMPARE(_b->repo->byId(note->id)->body, "Medan B var nere");
    }

    void unsafeImageNamesAreSkipped_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("parent") << "../attachments/..";
        QTest::newRow("current") << "../attachments/.";
        QTest::newRow("empty") << "../attachments/";
        QTest::newRow("control character") << "../attachments/a\x01.png";
    }

    void unsafeImageNamesAreSkipped()
    {
        QFETCH(QString, link);
        _a->signIn(email());
        const QString outside = _a->userId() + "/a.png";
        blockingWait(_a->client->storage().upload("attachments", outside, "bytes of a.png"));
        _a->writeRow(foreignRow("unsafe-1", "Farlig länk", "2024-05-01T10:00:00+00:00", QJsonArray{link}));
        QTRY_VERIFY(_a->repo->byId("unsafe-1"));
        blockingWait(_a->sync->settle());
        QCOMPARE(filesUnder(_a->dataDir()),
                 QStringList{QDir("notes").filePath(QFileInfo(_a->repo->byId("unsafe-1")->filePath).fileName())});

        // Pushed again from here, the name is neither uploaded nor listed.
        _a->repo->save(_a->repo->byId("unsafe-1"));
        QTRY_COMPARE(_a->row("unsafe-1").value("data").toObject().value("body").toString(), "Farlig länk");
        blockingWait(_a->sync->settle());
        QCOMPARE(_a->row("unsafe-1").value("synced_attachments").toArray(), QJsonArray());
        QCOMPARE(_a->sync->status(), SyncStatus::Idle);
    }

    void aFailedUploadIsRetriedByTheNextPush()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Bilden misslyckas först");
        QTRY_VERIFY(_b->repo->byId(note->id));
        blockingWait(_a->sync->settle());
        _server->failNext("/storage/v1/object", 503, 1, "POST");
        const QString name = _a->repo->addImageToNote(note, "image bytes", "png").section('/', -1);
        QTRY_COMPARE(_b->repo->byId(note->id)->attachments.size(), 1);
        blockingWait(_a->sync->settle());
        QCOMPARE(_a->row(note->id).value("synced_attachments").toArray(), QJsonArray());

        _a->repo->save(note);
        QTRY_COMPARE(_a->row(note->id).value("synced_attachments").toArray(), QJsonArray{name});
        blockingWait(_a->sync->settle());
        const QString bFile = QDir(_b->repo->attachmentsDir()).filePath(name);
        QTRY_VERIFY(QFile::exists(bFile));
        QCOMPARE(files::read(bFile), QByteArray("image bytes"));
    }
};

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"
