// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_state.h"
#include "app_harness.h"
#include "shell/startup.h"
#include "dashboard/list_edits.h"
#include "dashboard/note_actions.h"
#include "dashboard/note_card_rules.h"
#include "dashboard/note_list_model.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "services/tag_index.h"
#include "dashboard/tag_summary_model.h"
#include "row_replay.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

namespace {

constexpr qint64 second = 1'000'000;
constexpr qint64 minute = 60 * second;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;

QStringList apply(QStringList list, const QList<ListEdit>& edits, const QStringList& to)
{
    for (const ListEdit& edit : edits) {
        switch (edit.kind) {
        case ListEdit::Remove: list.remove(edit.first, edit.last - edit.first + 1); break;
        case ListEdit::Insert:
            for (int row = edit.first; row <= edit.last; ++row)
                list.insert(row, to[row]);
            break;
        case ListEdit::Move: list.move(edit.from, edit.first); break;
        }
    }
    return list;
}

QStringList letters(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

// Notes by id, made once and changed in place as the repository does. A key with a trailing "'"
// is the same note with a new title.
class NotePool {
public:
    NoteList listOf(const QStringList& keys)
    {
        NoteList notes;
        for (const QString& key : keys)
            notes.append(_note(key));
        return notes;
    }

private:
    NotePtr _note(const QString& key)
    {
        const bool edited = key.endsWith(u'\'');
        const QString id = edited ? key.chopped(1) : key;
        NotePtr& note = _notes[id];
        if (!note) {
            note = std::make_shared<Note>();
            note->id = id;
            note->title = id;
        }
        if (edited) {
            note->title += u'\'';
            note->modifiedAt = Timestamp::fromMicros(note->modifiedAt.micros() + 1);
        }
        return note;
    }

    QHash<QString, NotePtr> _notes;
};

QStringList firstOfEachId(const NoteList& notes)
{
    QStringList ids;
    for (const NotePtr& note : notes) {
        if (!ids.contains(note->id))
            ids.append(note->id);
    }
    return ids;
}

QStringList modelIds(const NoteListModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), NoteListModel::NoteIdRole).toString());
    return ids;
}

// Feeds the lists of keys, one after the other, to a note list model under QAbstractItemModelTester
// and checks after each that replaying its row signals onto a plain list gives its rows, one note
// per id.
void checkRowSignals(const QList<QStringList>& steps, NoteListModel::Ids ids = NoteListModel::Ids::MayRepeat)
{
    NotePool pool;
    NoteListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowReplay replay(model, NoteListModel::NoteIdRole, NoteListModel::TitleRole);
    for (const QStringList& keys : steps) {
        const NoteList notes = pool.listOf(keys);
        model.setNotes(notes, ids);
        QCOMPARE(replay.mirror(), replay.rows());
        QCOMPARE(modelIds(model), firstOfEachId(notes));
    }
}

} // namespace

// The dashboard's models and rules: list edits, card texts, the note list and tag models over a
// real repository, and the note operations for QML.
class TestDashboardModel : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> _app;
    NotesRepo* _repo = nullptr;
    ProfileStore* _profiles = nullptr;
    TagIndex* _tags = nullptr;
    AppState* _state = nullptr;

    void settle() { QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        _app = std::make_unique<AppHarness>();
        const Services& services = _app->services();
        _repo = services.repo.get();
        _profiles = services.profileStore.get();
        _tags = services.tagIndex.get();
        _state = services.state.get();
    }

    void cleanup() { _app.reset(); }

    void listEditsTurnOneListIntoTheOther_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<int>("edits");
        QTest::newRow("same") << letters("a b c") << letters("a b c") << 0;
        QTest::newRow("one saved note to the front") << letters("a b c d e") << letters("d a b c e") << 1;
        QTest::newRow("a run removed") << letters("a b c d e") << letters("a e") << 1;
        QTest::newRow("two runs removed") << letters("a b c d e") << letters("b d") << 3;
        QTest::newRow("new notes in front") << letters("a b") << letters("x y a b") << 1;
        QTest::newRow("trash for live notes") << letters("a b") << letters("c d") << 2;
        QTest::newRow("from nothing") << QStringList() << letters("a b") << 1;
        QTest::newRow("to nothing") << letters("a b") << QStringList() << 1;
        QTest::newRow("reversed") << letters("a b c d") << letters("d c b a") << 3;
    }

    void listEditsTurnOneListIntoTheOther()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(int, edits);
        const std::optional<QList<ListEdit>> plan = planListEdits(from, to, 64);
        QVERIFY(plan);
        QCOMPARE(plan->size(), edits);
        QCOMPARE(apply(from, *plan, to), to);
    }

    void listEditsGiveUpBeyondTheLimit()
    {
        QStringList from;
        for (int i = 0; i < 200; ++i)
            from << QString::number(i);
        QStringList to = from;
        std::reverse(to.begin(), to.end());
        QVERIFY(!planListEdits(from, to, 64));
        QVERIFY(planListEdits(from, to, 400));
    }

    // The planner over row numbers makes the same decisions as over texts, on random lists with
    // rows removed, moved and new ones inserted, within and beyond the limit.
    void listEditsOverNumbersMatchThoseOverTexts()
    {
        QRandomGenerator random(20261217);
        for (int round = 0; round < 300; ++round) {
            const int rows = random.bounded(120);
            QList<quintptr> from(rows);
            std::iota(from.begin(), from.end(), quintptr(0));
            QList<quintptr> to;
            for (quintptr row : from) {
                if (random.bounded(6) != 0)
                    to.append(row);
            }
            for (int moves = random.bounded(8); moves > 0 && to.size() > 1; --moves)
                to.move(random.bounded(int(to.size())), random.bounded(int(to.size())));
            for (int added = random.bounded(4); added > 0; --added)
                to.insert(random.bounded(int(to.size()) + 1), quintptr(rows + added));
            const auto texts = [](const QList<quintptr>& keys) {
                QStringList list;
                for (quintptr key : keys)
                    list.append(QString::number(key));
                return list;
            };
            const int limit = random.bounded(2) ? 64 : 8;
            const std::optional<QList<ListEdit>> byNumber = planListEdits(from, to, limit);
            const std::optional<QList<ListEdit>> byText = planListEdits(texts(from), texts(to), limit);
            QCOMPARE(byNumber, byText);
            if (byNumber)
                QCOMPARE(apply(texts(from), *byNumber, texts(to)), texts(to));
        }
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("text");
        QTest::newRow("future") << -5 * minute << "just nu";
        QTest::newRow("59 s") << 59 * second << "just nu";
        QTest::newRow("60 s") << 60 * second << "1m";
        QTest::newRow("59 min") << 59 * minute << "59m";
        QTest::newRow("60 min") << 60 * minute << "1h";
        QTest::newRow("23 h") << 23 * hour << "23h";
        QTest::newRow("24 h") << 24 * hour << "1d";
        QTest::newRow("29 d") << 29 * day << "29d";
        QTest::newRow("30 d") << 30 * day << "1mån";
        QTest::newRow("364 d") << 364 * day << "12mån";
        QTest::newRow("365 d") << 365 * day << "1å";
        QTest::newRow("730 d") << 730 * day << "2å";
    }

    void relativeTime()
    {
        QFETCH(qint64, ago);
        QFETCH(QString, text);
        const Timestamp now = Timestamp::fromMicros(1'700'000'000 * second + 123);
        QCOMPARE(note_card::relativeTime(Timestamp::fromMicros(now.micros() - ago), now), text);
    }

    void firstImageIsTheFirstLocalAttachmentThatExists_data()
    {
        QTest::addColumn<QStringList>("attachments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("local file") << QStringList{"../attachments/a.png"} << true;
        QTest::newRow("web link first") << QStringList{"https://example.org/a.png", "../attachments/a.png"} << false;
        QTest::newRow("missing first") << QStringList{"../attachments/missing.png", "../attachments/a.png"} << false;
        QTest::newRow("a folder") << QStringList{"../attachments"} << false;
    }

    void firstImageIsTheFirstLocalAttachmentThatExists()
    {
        QFETCH(QStringList, attachments);
        QFETCH(bool, shown);
        QFile image(QDir(_repo->attachmentsDir()).filePath(QStringLiteral("a.png")));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write("png");
        image.close();
        Note note;
        note.attachments = attachments;
        const QString path = note_card::firstImagePath(note, _repo->notesDir());
        QCOMPARE(path.isEmpty(), !shown);
        if (shown)
            QCOMPARE(path, QDir::cleanPath(image.fileName()));
    }

    void aSaveMovesOneRowAndRefreshesOnlyIt()
    {
        for (int i = 0; i < 100; ++i)
            _app->addNote(NoteSeed{.title = QStringLiteral("note %1").arg(i)});
        settle();
        NoteListModel& model = *_state->notes();
        QCOMPARE(model.rowCount(), 100);
        const NotePtr last = model.noteAt(99);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        last->onBodyEdited(QStringLiteral("new text"));
        _repo->save(last);
        settle();

        QCOMPARE(reset.size(), 0);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), 0);
        QCOMPARE(model.data(model.index(0), NoteListModel::PreviewRole).toString(), QStringLiteral("new text"));
        QCOMPARE(model.data(model.index(0), NoteListModel::ModifiedAtRole).toDateTime().toMSecsSinceEpoch(),
                 last->modifiedAt.millis());
    }

    void rowSignalsReplayOntoAPlainList_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("a saved note to the front") << QStringList{"a b c d e", "d' a b c e"};
        QTest::newRow("runs removed") << QStringList{"a b c d e", "a e", "e"};
        QTest::newRow("new notes in front") << QStringList{"a b", "x y a b"};
        QTest::newRow("trash for live notes") << QStringList{"a b", "c d"};
        QTest::newRow("from and to nothing") << QStringList{"", "a b", ""};
        QTest::newRow("reversed") << QStringList{"a b c d", "d c b a"};
        QTest::newRow("edited in place") << QStringList{"a b c", "a b' c'"};
        QTest::newRow("moved, inserted and removed at once") << QStringList{"a b c d e f", "f' x c a y e"};
        QTest::newRow("two notes with one id") << QStringList{"a b c", "a b a c", "b a b"};
        QTest::newRow("repeated ids from nothing") << QStringList{"", "a a a", "a b"};
    }

    void rowSignalsReplayOntoAPlainList()
    {
        QFETCH(QStringList, steps);
        QList<QStringList> lists;
        for (const QString& step : steps)
            lists.append(step.split(u' ', Qt::SkipEmptyParts));
        checkRowSignals(lists);
    }

    // The same lists given as the repository gives its own, rows keyed by record alone.
    void rowSignalsReplayWithOneRecordPerId_data() { rowSignalsReplayOntoAPlainList_data(); }

    void rowSignalsReplayWithOneRecordPerId()
    {
        QFETCH(QStringList, steps);
        QList<QStringList> lists;
        for (const QString& step : steps)
            lists.append(step.split(u' ', Qt::SkipEmptyParts));
        checkRowSignals(lists, NoteListModel::Ids::OnePerRecord);
    }

    // Two records that claim one id, as two files can: only the first of them gets a row, in every
    // order, and a row changes records when the other comes first.
    void twoRecordsOfOneIdShowOneRow()
    {
        const auto note = [](const QString& id, const QString& title) {
            auto made = std::make_shared<Note>();
            made->id = id;
            made->title = title;
            return made;
        };
        const NotePtr a = note(QStringLiteral("a"), QStringLiteral("a"));
        const NotePtr b = note(QStringLiteral("b"), QStringLiteral("b"));
        const NotePtr otherA = note(QStringLiteral("a"), QStringLiteral("a from another file"));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowReplay replay(model, NoteListModel::NoteIdRole, NoteListModel::TitleRole);
        const QList<std::pair<NoteList, QList<RowReplay::Row>>> steps{
            {{a, b, otherA}, {{"a", "a"}, {"b", "b"}}},
            {{otherA, b, a}, {{"a", "a from another file"}, {"b", "b"}}},
            {{b, a, otherA, a}, {{"b", "b"}, {"a", "a"}}},
            {{otherA, otherA}, {{"a", "a from another file"}}},
        };
        for (const auto& [notes, shown] : steps) {
            model.setNotes(notes);
            QCOMPARE(replay.rows(), shown);
            QCOMPARE(replay.mirror(), shown);
        }
    }

    // Many new rows at once replace the rows whole; after that only the rows that were read are
    // compared with their notes, and a row that was not read shows its note as it is when read.
    void aReplacementRefreshesTheRowsThatWereRead()
    {
        QStringList keys;
        for (int i = 0; i <= NoteListModel::newRowLimit; ++i)
            keys.append(QString::number(i));
        NotePool pool;
        const NoteList notes = pool.listOf(keys);
        NoteListModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setNotes(notes, NoteListModel::Ids::OnePerRecord);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), keys.size());
        QCOMPARE(model.data(model.index(1), NoteListModel::TitleRole).toString(), QStringLiteral("1"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        notes[1]->title = QStringLiteral("read, then edited");
        notes[2]->title = QStringLiteral("edited, then read");
        model.setNotes(notes, NoteListModel::Ids::OnePerRecord);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1), NoteListModel::TitleRole).toString(), QStringLiteral("read, then edited"));
        QCOMPARE(model.data(model.index(2), NoteListModel::TitleRole).toString(), QStringLiteral("edited, then read"));
    }

    // Seeded random lists over a small pool of ids, some with a note edited, some with an id twice.
    void rowSignalsReplayOntoAPlainListForRandomLists()
    {
        QRandomGenerator random(20240611);
        QList<QStringList> lists;
        for (int step = 0; step < 500; ++step) {
            QStringList keys;
            const int length = random.bounded(13);
            for (int i = 0; i < length; ++i) {
                const QString id = QString(QChar(u'a' + random.bounded(12)));
                if (keys.contains(id) && random.bounded(10) != 0)
                    continue;
                keys.append(random.bounded(8) == 0 ? id + u'\'' : id);
            }
            lists.append(keys);
        }
        checkRowSignals(lists);
    }

    void aDifferentListReplacesTheRowsWhole()
    {
        for (int i = 0; i < 150; ++i)
            _app->addNote(NoteSeed{.title = QStringLiteral("note %1").arg(i),
                                   .tags = {i % 2 ? QStringLiteral("odd") : QStringLiteral("even")}});
        settle();
        NoteListModel& model = *_state->notes();
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &NoteListModel::countChanged);
        _state->setActiveTag(QStringLiteral("odd"));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 75);
        QCOMPARE(count.size(), 1);
        QCOMPARE(model.data(model.index(0), NoteListModel::TitleRole).toString(), QStringLiteral("note 149"));
    }

    void countsAndTagsFollowTheRepository()
    {
        const NotePtr a = _app->addNote(NoteSeed{.title = "a", .tags = {"work"}, .favorite = true});
        _app->addNote(NoteSeed{.title = "b", .tags = {"work", "home"}});
        const NotePtr c = _app->addNote(NoteSeed{.title = "c", .favorite = true});
        _repo->moveToTrash(c);
        settle();
        QCOMPARE(_state->liveCount(), 2);
        QCOMPARE(_state->favoriteCount(), 1);
        QCOMPARE(_state->trashCount(), 1);

        TagSummaryModel& tags = *_state->tags();
        QCOMPARE(tags.rowCount(), 2);
        QCOMPARE(tags.data(tags.index(0), TagSummaryModel::TagRole).toString(), QStringLiteral("work"));
        QCOMPARE(tags.data(tags.index(0), TagSummaryModel::CountRole).toInt(), 2);
        QSignalSpy reset(&tags, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&tags, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&tags, &QAbstractItemModel::rowsInserted);
        a->tags = {QStringLiteral("work"), QStringLiteral("home"), QStringLiteral("idéer")};
        _repo->save(a);
        settle();
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tags.rowCount(), 3);
        QCOMPARE(tags.data(tags.index(1), TagSummaryModel::CountRole).toInt(), 2);
    }

    void noteActionsReportTheirOutcome()
    {
        NoteActions& actions = *_state->noteActions();
        const QString id = actions.create();
        QVERIFY(_repo->byId(id));
        QVERIFY(actions.toggleFavorite(id));
        QVERIFY(_repo->byId(id)->favorite);
        QVERIFY(actions.moveToTrash(id));
        QVERIFY(_repo->byId(id)->trashed);
        QVERIFY(!_repo->byId(id)->favorite);
        QVERIFY(actions.restoreFromTrash(id));
        QVERIFY(!_repo->byId(id)->trashed);
        QVERIFY(!actions.toggleFavorite(QStringLiteral("no-such-note")));
        QVERIFY(!actions.permanentDelete(QStringLiteral("no-such-note")));

        const QString other = actions.create();
        QVERIFY(actions.moveToTrash(other));
        QCOMPARE(actions.emptyTrash(), 1);
        QVERIFY(!_repo->byId(other));
        QCOMPARE(actions.emptyTrash(), 0);

        // A folder where the note's file belongs makes every write fail.
        const NotePtr note = _repo->byId(id);
        QVERIFY(QDir().mkpath(note->filePath + QStringLiteral(".blocked")));
        note->filePath += QStringLiteral(".blocked");
        QSignalSpy reported(_state->failures(), &FailureReport::reported);
        QVERIFY(!actions.toggleFavorite(id));
        QVERIFY(!actions.permanentDelete(id));
        QCOMPARE(reported.size(), 2);
        QVERIFY(reported[0][0].toString().startsWith(u"Favoriten kunde inte sparas: Kan inte "));
        QVERIFY(reported[1][0].toString().startsWith(u"Anteckningen kunde inte raderas: "));
    }
};

QTEST_MAIN(TestDashboardModel)
#include "tst_dashboard_model.moc"
