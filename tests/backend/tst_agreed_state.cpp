// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "agreed_state.h"

#include "services/notes_repo.h"
#include "util/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The sync state of a data folder: what survives a restart, and what counts as changed here.
class TestAgreedState : public QObject {
    Q_OBJECT

private slots:
    void everythingAgreedSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("state/folder.json");
        Note note;
        note.id = "n1";
        note.title = "Titel";
        note.setBody("Text");
        note.tags = {"a", "b"};
        note.favorite = true;

        AgreedState written(path);
        written.reset("user-1");
        written.setCursor(42);
        written.agree(note.id, AgreedNote::of(note, 7));
        written.addPendingDelete("gone", 3);
        written.addCopy("n1:7:hash");
        written.save();

        AgreedState read(path);
        read.load();
        QCOMPARE(read.account(), "user-1");
        QCOMPARE(read.cursor(), 42);
        QCOMPARE(read.note("n1")->revision, 7);
        QCOMPARE(read.note("n1")->tags, (QStringList{"a", "b"}));
        QVERIFY(read.note("n1")->favorite);
        QCOMPARE(read.pendingDeletes().value("gone"), 3);
        QVERIFY(read.hasCopy("n1:7:hash"));
        QVERIFY(!read.changedHere(note));
        note.setBody("Annan text");
        QVERIFY(read.changedHere(note));
        QVERIFY(!read.note("unknown"));
    }

    void anUnreadableStateIsAnErrorNotAnEmptyOne()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("state.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        file.close();
        AgreedState state(file.fileName());
        QVERIFY_THROWS_EXCEPTION(OmbrelError, state.load());
    }

    // A note read back from its file hashes as it did before it was written, so a restart does not
    // make every note look changed here.
    void aNoteHashesTheSameAfterItsFileIsReadBack()
    {
        QTemporaryDir dir;
        NotesRepo repo(dir.path());
        repo.init();
        Note draft;
        draft.title = "Med allt";
        draft.setBody("Text med #tagg och en rad till\n");
        draft.tags = {"tagg", "annan"};
        const NotePtr note = repo.create(draft);
        repo.moveToTrash(note);
        const QByteArray before = note_fingerprint::content(*note);

        NotesRepo again(dir.path());
        again.init();
        QCOMPARE(note_fingerprint::content(*again.byId(note->id)), before);
    }

    // A note whose file still has the bytes it had when agreed is unchanged, also read again after
    // a restart; once another editor rewrites the file, it is changed here.
    void aNoteIsChangedHereOnceItsFileIsRewritten()
    {
        QTemporaryDir dir;
        NotesRepo repo(dir.filePath("data"));
        repo.init();
        Note draft;
        draft.title = "Överenskommen";
        draft.setBody("Text");
        const NotePtr note = repo.create(draft);
        AgreedState written(dir.filePath("state.json"));
        written.reset("user-1");
        written.agree(note->id, AgreedNote::of(*note, 3));
        written.save();

        AgreedState state(dir.filePath("state.json"));
        state.load();
        NotesRepo again(dir.filePath("data"));
        again.init();
        QVERIFY(!state.changedHere(*again.byId(note->id)));

        QFile file(note->filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(bytes).replace("Text", "Text från en annan editor"));
        file.close();
        again.reload();
        QVERIFY(state.changedHere(*again.byId(note->id)));
    }

    void theStateLivesOutsideTheDataFolder()
    {
        const QString data = QDir::temp().filePath("ombrel-data");
        const QString path = AgreedState::defaultPathFor(data);
        QVERIFY2(!path.startsWith(data + '/'), qPrintable(path));
        QCOMPARE(AgreedState::defaultPathFor(data + "/"), path);
        QVERIFY(AgreedState::defaultPathFor(data + "-other") != path);
    }
};

QTEST_GUILESS_MAIN(TestAgreedState)
#include "tst_agreed_state.moc"
