// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/background_filter.h"
#include "services/note_filter.h"
#include "services/tag_index.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

NotePtr note(const QString& title, const QStringList& tags = {}, const QString& body = {}, qint64 modified = 0)
{
    auto n = std::make_shared<Note>();
    n->id = title;
    n->title = title;
    n->tags = tags;
    n->setBody(body);
    n->modifiedAt = Timestamp::fromMicros(modified);
    return n;
}

QStringList titles(const NoteList& notes)
{
    QStringList result;
    for (const NotePtr& n : notes)
        result.append(n->title);
    return result;
}

// Notes whose titles, tags and bodies match the typed letters in every way the score tells apart,
// several of them modified at the same time.
NoteList typingPool()
{
    auto binned = note("kodbok", {"kod"}, "gammal kod", 3);
    binned->trashed = true;
    auto fav = note("Möte om kod", {"möte"}, "kodgranskning", 2);
    fav->favorite = true;
    return {
        note("kod", {}, "", 1),
        fav,
        note("Koder", {"Kod"}, "", 2),
        note("Plan", {"kodning"}, "ko", 2),
        note("anteckning", {}, "kod och möte", 1),
        note("Kö", {"kö"}, "köer", 4),
        binned,
        note("mötesplan", {"plan"}, "kod", 2),
        note("Övrigt", {}, "inget här", 5),
    };
}

// The repository's list after a save: the note edited in place and put first, in a new list.
NoteList saved(const NoteList& all, qsizetype position, const QString& body)
{
    NoteList next = all;
    const NotePtr edited = next.takeAt(position);
    edited->setBody(body);
    edited->modifiedAt = Timestamp::fromMicros(9);
    next.prepend(edited);
    return next;
}

// The N-th note made a favourite in place, the list announced anew in the same order.
NoteList starred(const NoteList& all, qsizetype position)
{
    all[position]->favorite = true;
    return NoteList(all.cbegin(), all.cend());
}

// One step of a session at the dashboard: "q:TEXT" types a query, "save:N:BODY" saves the N-th note
// of the list with a new body, "star:N" makes the N-th note a favourite where it stands, "trash",
// "fav", "tag:TAG" and "all" change the view.
void applyStep(const QString& step, NoteFilter& filter, NoteList& all)
{
    if (step.startsWith(u"q:")) {
        filter.query = step.mid(2);
    } else if (step.startsWith(u"save:")) {
        const QStringList parts = step.split(u':');
        all = saved(all, parts[1].toInt(), parts[2]);
    } else if (step.startsWith(u"star:")) {
        all = starred(all, step.mid(5).toInt());
    } else if (step == u"trash") {
        filter.showTrash = true;
    } else if (step == u"fav") {
        filter.favoritesOnly = true;
    } else if (step.startsWith(u"tag:")) {
        filter.activeTag = step.mid(4);
    } else if (step == u"all") {
        filter = NoteFilter{filter.query};
    }
}

} // namespace

class TagIndexTest : public QObject {
    Q_OBJECT
private slots:
    void searchScoresAndOrders()
    {
        const NoteList notes{
            note("Body only", {}, "the plan is here", 5),
            note("Planering", {}, "", 1),
            note("plan", {}, "", 0),
            note("Other", {"Plan"}, "", 0),
            note("My plan", {"plan it"}, "plan again", 0),
            note("Tagged", {"planning"}, "", 0),
            note("Nothing", {"x"}, "nope", 9),
        };
        QCOMPARE(titles(TagIndex::search(notes, QStringLiteral("  PLAN "))),
                 (QStringList{"plan", "Other", "Planering", "My plan", "Tagged", "Body only"}));
    }

    void searchMatchesOneWholeSubstring()
    {
        const NoteList notes{note("Röda huset")};
        QCOMPARE(TagIndex::search(notes, QStringLiteral("da hu")).size(), 1);
        QCOMPARE(TagIndex::search(notes, QStringLiteral("huset röda")).size(), 0);
    }

    void equalScoresComeNewestFirst()
    {
        const NoteList notes{note("x old", {}, "", 1), note("x new", {}, "", 2)};
        QCOMPARE(titles(TagIndex::search(notes, QStringLiteral("x"))), (QStringList{"x new", "x old"}));
    }

    void blankQueryReturnsTheNotesUnchanged()
    {
        const NoteList notes{note("b"), note("a")};
        QCOMPARE(TagIndex::search(notes, QStringLiteral("   ")), notes);
    }

    void lowerCasingIsUnicode()
    {
        const NoteList notes{note("ÅÄÖ ΣΟΦΙΑ")};
        QCOMPARE(TagIndex::search(notes, QStringLiteral("åäö σοφια")).size(), 1);
    }

    void bodyEditsAreSeenBySearch()
    {
        const NotePtr n = note("t", {}, "first");
        QCOMPARE(TagIndex::search({n}, QStringLiteral("first")).size(), 1);
        n->setBody(QStringLiteral("second"));
        QCOMPARE(TagIndex::search({n}, QStringLiteral("first")).size(), 0);
        QCOMPARE(TagIndex::search({n}, QStringLiteral("second")).size(), 1);
    }

    void summaries()
    {
        auto trashed = note("t", {"old"});
        trashed->trashed = true;
        TagIndex index;
        index.rebuild({note("a", {"work", "b"}), note("b", {"Work", "work"}), note("c", {"Apple", "b"}), trashed});
        QCOMPARE(index.summaries(), (QList<TagSummary>{{"b", 2}, {"work", 2}, {"Apple", 1}, {"old", 1}, {"Work", 1}}));
    }

    void filterNarrowsThenSearches_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all live notes in order") << false << false << ""
                                                 << "" << QStringList{"fav", "tagged", "plain"};
        QTest::newRow("trash") << true << false << ""
                               << "" << QStringList{"binned"};
        QTest::newRow("search inside the trash") << true << false << ""
                                                 << "fav" << QStringList{};
        QTest::newRow("favourites") << false << true << ""
                                    << "" << QStringList{"fav"};
        QTest::newRow("tag, exact case") << false << false << "Work"
                                         << "" << QStringList{"tagged"};
        QTest::newRow("tag of another case") << false << false << "work"
                                             << "" << QStringList{};
        QTest::newRow("tag and search") << false << false << "Work"
                                        << "plain" << QStringList{};
        QTest::newRow("spaces only filter nothing") << false << false << ""
                                                    << "   " << QStringList{"fav", "tagged", "plain"};
    }
    void filterNarrowsThenSearches()
    {
        QFETCH(bool, trash);
        QFETCH(bool, favorites);
        QFETCH(QString, tag);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        auto fav = note("fav");
        fav->favorite = true;
        auto binned = note("binned", {"Work"});
        binned->trashed = true;
        const NoteList all{fav, note("tagged", {"Work"}), binned, note("plain")};
        NoteFilter filter;
        filter.showTrash = trash;
        filter.favoritesOnly = favorites;
        if (!tag.isEmpty())
            filter.activeTag = tag;
        filter.query = query;
        QCOMPARE(titles(filter.apply(all)), shown);
    }

    void rememberedSearchesEqualFreshOnes_data()
    {
        QTest::addColumn<QStringList>("steps");
        const auto steps = [](const char* text) { return QString::fromUtf8(text).split(u' '); };
        QTest::newRow("typing on") << steps("q:k q:ko q:kod q:kod_ q:kod_o");
        QTest::newRow("deleting back") << steps("q:kod q:ko q:k q:");
        QTest::newRow("typing, deleting and typing again") << steps("q:m q:mö q:möt q:mö q:m q:mö q:möte");
        QTest::newRow("editing in the middle") << steps("q:kod q:kd q:kad q:kod");
        QTest::newRow("spaces around and inside") << steps("q:_ q:_ko q:_ko_ q:ko_o");
        QTest::newRow("letter case") << steps("q:K q:KO q:Kod q:kOD");
        QTest::newRow("beyond Latin-1") << steps("q:ko q:koΣ q:ko");
        QTest::newRow("a save makes a new match") << steps("q:ko q:kod save:8:en_kodsnutt q:kod q:kods");
        QTest::newRow("a save ends a match") << steps("q:ko save:4:x q:kod");
        QTest::newRow("a save between the same query") << steps("q:plan save:4:plan q:plan");
        QTest::newRow("a favourite made where it stands") << steps("fav q:ko star:2 q:ko q:kod");
        QTest::newRow("views change under the query") << steps("q:ko trash q:kod all fav q:k tag:kod q:ko all tag:plan q:kod");
    }
    void rememberedSearchesEqualFreshOnes()
    {
        QFETCH(QStringList, steps);
        NoteList all = typingPool();
        NoteFilter filter;
        RememberingFilter remembering;
        for (QString step : steps) {
            step.replace(u'_', u' ');
            applyStep(step, filter, all);
            QCOMPARE(titles(remembering.apply(filter, all)), titles(filter.apply(all)));
        }
    }

    // Seeded random typing and deleting over a few letters, with saves and view changes between.
    void rememberedSearchesEqualFreshOnesForRandomSessions()
    {
        QRandomGenerator random(20261216);
        const QString letters = QStringLiteral("kodömeplan ");
        NoteList all = typingPool();
        NoteFilter filter;
        RememberingFilter remembering;
        for (int i = 0; i < 2000; ++i) {
            const int action = random.bounded(20);
            if (action < 12)
                filter.query.append(letters[random.bounded(letters.size())]);
            else if (action < 17)
                filter.query.chop(1);
            else if (action == 17)
                all = saved(all, random.bounded(all.size()), letters.mid(random.bounded(letters.size())));
            else if (action == 18)
                filter.showTrash = !filter.showTrash;
            else
                filter.favoritesOnly = !filter.favoritesOnly;
            QCOMPARE(titles(remembering.apply(filter, all)), titles(filter.apply(all)));
        }
    }

    // Every answer off the asking thread is the filter's, also after notes were changed in place.
    void backgroundAnswersEqualFreshOnes_data() { rememberedSearchesEqualFreshOnes_data(); }
    void backgroundAnswersEqualFreshOnes()
    {
        QFETCH(QStringList, steps);
        NoteList all = typingPool();
        NoteFilter filter;
        BackgroundFilter background(0);
        QSignalSpy found(&background, &BackgroundFilter::found);
        for (QString step : steps) {
            step.replace(u'_', u' ');
            applyStep(step, filter, all);
            found.clear();
            std::optional<NoteList> shown = background.ask(filter, all);
            if (!shown) {
                QTRY_COMPARE(found.size(), 1);
                shown = found.first().first().value<NoteList>();
            }
            QCOMPARE(titles(*shown), titles(filter.apply(all)));
        }
    }

    // "wait" lets the search thread finish and send its answer before the next request is asked.
    void newestRequestWins_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("answers");
        const auto steps = [](const char* text) { return QString::fromUtf8(text).split(u' '); };
        QTest::newRow("typed on while searching") << steps("q:k q:ko q:kod") << 1;
        QTest::newRow("the older answer already sent") << steps("q:k wait q:kod") << 1;
        QTest::newRow("deleted back while searching") << steps("q:kod wait q:ko q:k") << 1;
        QTest::newRow("cleared after the older answer was sent") << steps("q:kod wait q:") << 0;
        QTest::newRow("a save after the older answer was sent") << steps("q:kod wait save:8:x q:kod") << 1;
        QTest::newRow("a view answered at once, then searched again") << steps("q:ko wait q: trash q:kod") << 1;
    }
    void newestRequestWins()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, answers);
        NoteList all = typingPool();
        NoteFilter filter;
        BackgroundFilter background(0);
        QSignalSpy found(&background, &BackgroundFilter::found);
        std::optional<NoteList> shown;
        for (const QString& step : steps) {
            if (step == u"wait") {
                QThread::msleep(100);
                continue;
            }
            applyStep(step, filter, all);
            if (std::optional<NoteList> now = background.ask(filter, all))
                shown = now;
        }
        QTRY_VERIFY(!background.searching());
        QTest::qWait(100); // an overtaken answer on its way arrives meanwhile
        QCOMPARE(found.size(), answers);
        if (answers > 0)
            shown = found.last().first().value<NoteList>();
        QVERIFY(shown);
        QCOMPARE(titles(*shown), titles(filter.apply(all)));
    }
};

QTEST_GUILESS_MAIN(TagIndexTest)
#include "tst_tag_index.moc"
