#include "services/note_filter.h"
#include "services/tag_index.h"

#include <QTest>

namespace {

NotePtr note(const QString& title, const QStringList& tags = {}, const QString& body = {}, qint64 modified = 0)
{
    auto n = std::make_shared<Note>();
    n->id = title;
    n->title = title;
    n->tags = tags;
    n->body = body;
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
        n->body = QStringLiteral("second");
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
};

QTEST_GUILESS_MAIN(TagIndexTest)
#include "tst_tag_index.moc"
