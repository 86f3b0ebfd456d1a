// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync_fixture.h"

#include "services/notes_loader.h"
#include "util/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// What happens on the two devices while B is away, given the note both had synced.
using AwayScenario = std::function<void(Device& a, Device& b, const QString& id)>;
Q_DECLARE_METATYPE(AwayScenario)
// A race on the two devices, both signed in and with the note both had synced.
using Race = AwayScenario;

namespace {

void edit(Device& device, const QString& id, const QString& body)
{
    const NotePtr note = device.repo->byId(id);
    note->onBodyEdited(body);
    device.repo->save(note);
}

// Every note as id and body, and whether it is a copy, for comparing two devices.
QStringList contents(const NotesRepo& repo)
{
    QStringList found;
    for (const NotePtr& note : repo.all())
        found.append(
            QStringLiteral("%1|%2|%3|%4|%5").arg(note->id, note->title, note->body(), note->conflictOf).arg(note->favorite));
    found.sort();
    return found;
}

// A body of about 1.3 MB, more than the realtime service carries in one event.
QString largeBody()
{
    QStringList lines;
    for (int i = 0; i < 40000; ++i)
        lines.append(QStringLiteral("Rad %1 av en stor anteckning.").arg(i));
    return lines.join(u'\n');
}

QStringList bodies(const NotesRepo& repo)
{
    QStringList found;
    for (const NotePtr& note : repo.all())
        found.append(note->body());
    found.sort();
    return found;
}

} // namespace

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
        const QByteArray tag
            = QCryptographicHash::hash(QTest::currentDataTag() ? QTest::currentDataTag() : "", QCryptographicHash::Sha1);
        return QStringLiteral("%1-%2@example.com")
            .arg(QString::fromLatin1(QTest::currentTestFunction()).toLower(), QString::fromLatin1(tag.toHex().left(8)));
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
        QTRY_COMPARE(_b->repo->byId(note->id)->body(), "Ändrad text");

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
        QTRY_COMPARE(_b->repo->byId(note->id)->body(), "Med bild, ändrad");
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
        QTRY_COMPARE(_a->repo->all().first()->body(), "Från B");
        QCOMPARE(_a->repo->byId(note->id).get(), note.get());
    }

    // The server's order decides, not the dates the rows carry: a row written later by another
    // client reaches a device where the note is unchanged, whatever its updated_at says.
    void rowsOfOtherClientsArriveInTheServersOrder()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Skriven här");
        QTRY_VERIFY(_b->repo->byId(note->id));
        _a->settle();
        _a->writeRow(foreignRow(note->id, "Skriven av en äldre klient", "2020-01-01T10:00:00.5+00:00"));
        _a->writeRow(foreignRow("foreign-1", "Ny från annan klient", "2024-05-01T10:00:00.25+00:00"));
        QTRY_VERIFY(_a->repo->byId("foreign-1"));
        QCOMPARE(_a->repo->byId("foreign-1")->body(), "Ny från annan klient");
        QCOMPARE(_a->repo->byId("foreign-1")->modifiedAt, *Timestamp::parse(u"2024-05-01T10:00:00.250Z"));
        QTRY_COMPARE(bodyOf(*_a->repo, note->id), "Skriven av en äldre klient");
        QTRY_COMPARE(bodyOf(*_b->repo, note->id), "Skriven av en äldre klient");
        QCOMPARE(_a->conflictCopies().size(), 0);
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Idle);
    }

    void aPullWaitsForTheNotesStillBeingRead()
    {
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Lokal och nyare");
        QTRY_VERIFY(_b->repo->byId(note->id) && _b->repo->byId(note->id)->body() == "Lokal och nyare");
        const QString path = _b->repo->byId(note->id)->filePath;
        blockingWait(_b->sync->settle());
        blockingWait(_b->sync->leave());
        _b->sync.reset();
        _b->repo.reset();
        _a->writeRow(foreignRow(note->id, "Äldre", "2020-01-01T10:00:00.5+00:00"));

        // B starts again, still signed in, with its notes not yet read.
        _b->repo = std::make_unique<NotesRepo>(_b->dataDir());
        _b->repo->prepareFolders();
        _b->sync = std::make_unique<SyncService>(*_b->auth, *_b->repo, *_b->client, nullptr, _b->statePath());
        QTest::qWait(1000);
        const SyncStatus whileReading = _b->sync->status();
        const QString bodyWhileReading = NotesRepo::readNoteFile(path).body();
        _b->repo->takeLoaded(NotesLoader::load(_b->repo->notesDir()));
        QCOMPARE(whileReading, SyncStatus::Syncing);
        QCOMPARE(bodyWhileReading, "Lokal och nyare");

        // Unchanged on B, the note takes the row's later write, read against the whole list.
        blockingWait(_b->sync->settle());
        QCOMPARE(_b->sync->status(), SyncStatus::Idle);
        QCOMPARE(_b->repo->byId(note->id)->body(), "Äldre");
        QCOMPARE(_b->repo->all().size(), 1);
    }

    // A first sync meets rows of notes this folder has too: equal ones are simply agreed, a
    // different one keeps the row's text and the local text becomes a conflict copy.
    void aFirstSyncUploadsLocalNotesAndKeepsBothTextsOfDifferentOnes()
    {
        _a->signIn(email());
        const NotePtr localOnly = writeNote(*_b->repo, "Bara här");
        const NotePtr different = writeNote(*_b->repo, "Lokal text");
        _a->writeRow(foreignRow(different->id, "Radens text", different->modifiedAt.toString()));

        _b->signIn(email());
        _b->settle();
        QCOMPARE(_a->row(localOnly->id).value("data").toObject().value("body").toString(), "Bara här");
        QCOMPARE(bodyOf(*_b->repo, different->id), "Radens text");
        const NoteList copies = _b->conflictCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first()->body(), "Lokal text");
        QCOMPARE(copies.first()->conflictOf, different->id);
        QTRY_COMPARE(_a->row(copies.first()->id).value("data").toObject().value("body").toString(), "Lokal text");
    }

    // An edit made while signed out, or by another editor, differs from what was agreed and goes
    // up at the next connect.
    void aNoteChangedWhileSignedOutGoesUpAtTheNextSignIn()
    {
        _a->signIn(email());
        const NotePtr note = writeNote(*_a->repo, "Före utloggning");
        QTRY_COMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Före utloggning");

        blockingWait(_a->auth->signOut());
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Offline);
        QVERIFY(!_a->sync->isSubscribed());
        note->onBodyEdited("Utloggad");
        _a->repo->save(note);
        Note edited = NotesRepo::readNoteFile(note->filePath);
        QFile file(note->filePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited.toFileString().replace("Utloggad", "Ändrad i en annan editor").toUtf8());
        file.close();
        _a->repo->reload();

        _a->signIn(email());
        _a->settle();
        QCOMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Ändrad i en annan editor");
        QCOMPARE(_a->conflictCopies().size(), 0);
    }

    // A folder synced under one account and adopted by another: the notes synced under the first
    // go up under new ids (theirs name the first account's rows), a note never synced keeps its
    // id, a conflict copy follows its note, and the first account keeps its rows as they were.
    void anAdoptedFolderGoesUpWholeUnderTheOtherAccount()
    {
        _a->signIn(email());
        const NotePtr synced = writeNote(*_a->repo, "Synkad under det första kontot");
        const NotePtr copy = _a->repo->createConflictCopy(*synced, synced->id);
        _a->settle();
        const QString oldId = synced->id;
        const QString oldCopyId = copy->id;
        QVERIFY(!_a->row(oldId).isEmpty());
        blockingWait(_a->auth->signOut());
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Offline);
        const NotePtr unsynced = writeNote(*_a->repo, "Skriven utloggad");
        const QString unsyncedId = unsynced->id;

        const QString other = "andra-" + email();
        _a->startSignIn(other);
        QTRY_COMPARE(_a->sync->folderHeldFor(), other);
        const int pushedBefore = _a->sync->counts().pushed;
        blockingWait(_a->sync->adoptFolder());
        _a->settle();
        QCOMPARE(_a->sync->status(), SyncStatus::Idle);
        QCOMPARE(_a->sync->refusedNotes(), (QHash<QString, QString>()));
        QCOMPARE(_a->sync->counts().pushed - pushedBefore, 3);

        QVERIFY(synced->id != oldId && copy->id != oldCopyId);
        QCOMPARE(unsynced->id, unsyncedId);
        QCOMPARE(copy->conflictOf, synced->id);
        QVERIFY(!_a->repo->byId(oldId) && !_a->repo->byId(oldCopyId));
        QCOMPARE(filesUnder(_a->repo->notesDir()).size(), 3);
        for (const NotePtr& note : {synced, copy, unsynced}) {
            QCOMPARE(NotesRepo::readNoteFile(note->filePath).id, note->id);
            QCOMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), note->body());
        }

        // The first account still has its two notes under their ids, and nothing of the other's.
        _b->signIn(email());
        _b->settle();
        QCOMPARE(_b->repo->all().size(), 2);
        QCOMPARE(bodyOf(*_b->repo, oldId), "Synkad under det första kontot");
        QCOMPARE(_b->repo->byId(oldCopyId)->conflictOf, oldId);
    }

    void aTokenRefreshPullsNothing()
    {
        _a->signIn(email());
        QList<SyncStatus> seen;
        connect(_a->sync.get(), &SyncService::changed, this, [&] { seen.append(_a->sync->status()); });
        blockingWait(_a->client->auth().refresh());
        QTest::qWait(300);
        QVERIFY(_a->sync->isLive());
        QCOMPARE(seen, QList<SyncStatus>());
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

    void aFailedPushIsRetriedByItself()
    {
        _a->signIn(email());
        const NotePtr note = writeNote(*_a->repo, "Misslyckas först");
        _a->settle();
        _server->failNext("/rest/v1/notes", 503, 2, "PATCH");
        note->onBodyEdited("Misslyckas två gånger");
        _a->repo->save(note);
        QTRY_COMPARE(_a->sync->status(), SyncStatus::Error);
        QVERIFY(!_a->sync->lastError().value_or(QString()).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(_a->sync->status(), SyncStatus::Idle, 10000);
        QVERIFY(!_a->sync->lastError());
        QCOMPARE(_a->row(note->id).value("data").toObject().value("body").toString(), "Misslyckas två gånger");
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
        QCOMPARE(_b->repo->byId(note->id)->body(), "Medan B var nere");
    }

    // B goes away with the note both had agreed, both sides act, B comes back: both end with
    // the same notes, every text is kept as a note or a conflict copy, and no more copies exist
    // than the scenario needs.
    void twoDevicesConvergeWithoutLosingText_data()
    {
        QTest::addColumn<AwayScenario>("scenario");
        QTest::addColumn<QStringList>("bodies");
        QTest::addColumn<int>("copies");

        QTest::newRow("both edit the text") << AwayScenario([](Device& a, Device& b, const QString& id) {
            edit(a, id, "Text från A");
            edit(b, id, "Text från B");
        }) << QStringList{"Text från A", "Text från B"}
                                            << 1;
        QTest::newRow("both make the same edit") << AwayScenario([](Device& a, Device& b, const QString& id) {
            edit(a, id, "Samma text");
            edit(b, id, "Samma text");
        }) << QStringList{"Samma text"} << 0;
        QTest::newRow("text on A, favourite on B") << AwayScenario([](Device& a, Device& b, const QString& id) {
            edit(a, id, "Text från A");
            b.repo->toggleFavorite(b.repo->byId(id));
        }) << QStringList{"Text från A"} << 0;
        QTest::newRow("deleted on A, unchanged on B")
            << AwayScenario([](Device& a, Device&, const QString& id) { a.repo->permanentDelete(a.repo->byId(id)); })
            << QStringList{} << 0;
        QTest::newRow("deleted on A, edited on B") << AwayScenario([](Device& a, Device& b, const QString& id) {
            a.repo->permanentDelete(a.repo->byId(id));
            edit(b, id, "B:s ändring lever");
        }) << QStringList{"B:s ändring lever"} << 0;
        QTest::newRow("edited on A, deleted on B") << AwayScenario([](Device& a, Device& b, const QString& id) {
            edit(a, id, "A:s ändring lever");
            b.repo->permanentDelete(b.repo->byId(id));
        }) << QStringList{"A:s ändring lever"} << 0;
        QTest::newRow("edited on B, its answer lost") << AwayScenario([](Device&, Device& b, const QString& id) {
            edit(b, id, "Svaret försvann");
            DevServerSession::shared()->dropNext("/rest/v1/notes", "PATCH");
        }) << QStringList{"Svaret försvann"} << 0;
        QTest::newRow("new notes on both, B's pushes fail three times") << AwayScenario([](Device& a, Device& b, const QString&) {
            writeNote(*a.repo, "Ny på A");
            for (int i = 0; i < 3; ++i)
                writeNote(*b.repo, QStringLiteral("Ny på B %1").arg(i));
            DevServerSession::shared()->failNext("/rest/v1/notes", 503, 3, "POST");
        }) << QStringList{"Gemensam", "Ny på A", "Ny på B 0", "Ny på B 1", "Ny på B 2"}
                                                                        << 0;
    }

    void twoDevicesConvergeWithoutLosingText()
    {
        QFETCH(AwayScenario, scenario);
        QFETCH(QStringList, bodies);
        QFETCH(int, copies);
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Gemensam");
        QTRY_COMPARE(bodyOf(*_b->repo, note->id), "Gemensam");
        _a->settle();
        _b->settle();

        _b->goAway();
        scenario(*_a, *_b, note->id);
        _a->settle();
        _b->comeBack();
        // A failure on the way back is retried by itself, with pauses.
        QTRY_COMPARE_WITH_TIMEOUT(_b->sync->status(), SyncStatus::Idle, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(contents(*_a->repo), contents(*_b->repo), 10000);

        QCOMPARE(::bodies(*_a->repo), bodies);
        QCOMPARE(_a->conflictCopies().size(), copies);
        for (const NotePtr& copy : _a->conflictCopies()) {
            QCOMPARE(copy->conflictOf, note->id);
            QVERIFY2(copy->title.contains("(konflikt "), qPrintable(copy->title));
        }
    }

    // Races around the server: both devices end with the same notes, every text is kept, and no
    // copy is made.
    void racesEndWithTheSameNotesOnBothDevices_data()
    {
        QTest::addColumn<Race>("race");
        QTest::addColumn<QStringList>("bodies");

        // B's pull is held after it has read; meanwhile another client edits one note and deletes
        // another. The later revisions are not skipped by B's cursor.
        QTest::newRow("writes commit while B's pull is held") << Race([](Device& a, Device& b, const QString& id) {
            b.goAway();
            const QString doomed = writeNote(*a.repo, "Kortlivad")->id;
            a.goAway();
            DevServerSession::shared()->delay("/rest/v1/note_changes", 3000);
            QTimer::singleShot(1000, [&a, id, doomed] {
                const QString now = Timestamp::now().toString();
                a.writeRow(
                    {{"id", id},
                     {"user_id", a.userId()},
                     {"title", "Gemensam"},
                     {"data",
                      QJsonObject{{"id", id}, {"title", "Gemensam"}, {"body", "Skriven medan B läste"}, {"modifiedAt", now}}},
                     {"updated_at", now}});
                a.deleteRow(doomed);
            });
            b.comeBack();
            a.comeBack();
        }) << QStringList{"Skriven medan B läste"};
        QTest::newRow("a note over 1 MB") << Race([](Device& a, Device& b, const QString&) {
            const NotePtr large = writeNote(*a.repo, largeBody());
            QTRY_COMPARE_WITH_TIMEOUT(bodyOf(*b.repo, large->id).size(), large->body().size(), 30000);
        }) << QStringList{"Gemensam", largeBody()};
        // B's pushes fail until the service has counted 20 failures; a restart then pushes the note
        // once, as an update of the agreed revision.
        QTest::newRow("20 failed pushes, then a restart") << Race([](Device&, Device& b, const QString& id) {
            DevServerSession::shared()->failNext("/rest/v1/notes", 503, 20, "PATCH");
            for (int attempt = 0; b.sync->failures().size() < 20 && attempt < 40; ++attempt) {
                edit(b, id, "Skriven under tjugo fel");
                b.settle();
            }
            QCOMPARE(b.sync->failures().size(), 20);
            QCOMPARE(b.sync->status(), SyncStatus::Error);
            b.goAway();
            b.comeBack();
            QCOMPARE(b.sync->status(), SyncStatus::Idle);
            QCOMPARE(b.sync->failures(), QStringList());
        }) << QStringList{"Skriven under tjugo fel"};
    }

    void racesEndWithTheSameNotesOnBothDevices()
    {
        QFETCH(Race, race);
        QFETCH(QStringList, bodies);
        signInBoth();
        const NotePtr note = writeNote(*_a->repo, "Gemensam");
        QTRY_COMPARE(bodyOf(*_b->repo, note->id), "Gemensam");
        _a->settle();
        _b->settle();

        race(*_a, *_b, note->id);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(_a->sync->status(), SyncStatus::Idle, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(_b->sync->status(), SyncStatus::Idle, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(contents(*_a->repo), contents(*_b->repo), 10000);
        QCOMPARE(::bodies(*_a->repo), bodies);
        QCOMPARE(_a->conflictCopies().size(), 0);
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
        // Row ids are unique across users, and every row of the table signs in a user of its own.
        const QString id = QStringLiteral("unsafe-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        _a->signIn(email());
        const QString outside = _a->userId() + "/a.png";
        blockingWait(_a->client->storage().upload("attachments", outside, "bytes of a.png"));
        _a->writeRow(foreignRow(id, "Farlig länk", "2024-05-01T10:00:00+00:00", QJsonArray{link}));
        QTRY_VERIFY(_a->repo->byId(id));
        blockingWait(_a->sync->settle());
        QCOMPARE(filesUnder(_a->dataDir()),
                 QStringList{QDir("notes").filePath(QFileInfo(_a->repo->byId(id)->filePath).fileName())});

        // Pushed again from here, the name is neither uploaded nor listed.
        _a->repo->save(_a->repo->byId(id));
        QTRY_COMPARE(_a->row(id).value("data").toObject().value("body").toString(), "Farlig länk");
        blockingWait(_a->sync->settle());
        QCOMPARE(_a->row(id).value("synced_attachments").toArray(), QJsonArray());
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
