// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_state.h"
#include "app_harness.h"
#include "shell/startup.h"
#include "dashboard/note_list_model.h"
#include "services/notes_repo.h"
#include "services/profile_store.h"
#include "services/tag_index.h"
#include "sync_service.h"
#include "util/errors.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

// AppState over a real repository in a temporary data folder.
class TestAppState : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> _app;
    NotesRepo* _repo = nullptr;
    ProfileStore* _profiles = nullptr;
    TagIndex* _tags = nullptr;
    AppState* _state = nullptr;

    QStringList titles(const NoteList& notes)
    {
        QStringList result;
        for (const NotePtr& note : notes)
            result << note->title;
        return result;
    }

    // Lets the repository's queued announcements arrive.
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
        // Each save puts its note first: live notes beta, alpha; trash delta, gamma.
        _app->addNote(NoteSeed{.title = "alpha", .tags = {"work"}, .favorite = true});
        _app->addNote(NoteSeed{.title = "beta", .tags = {"Work", "home"}});
        _app->addNote(NoteSeed{.title = "gamma", .tags = {"work"}, .favorite = true, .trashed = true});
        _app->addNote(NoteSeed{.title = "delta", .trashed = true});
        settle();
    }

    void cleanup() { _app.reset(); }

    void filtersCombine_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all live notes in repository order") << "" << QStringList{"beta", "alpha"};
        QTest::newRow("blank search filters nothing") << "query:   " << QStringList{"beta", "alpha"};
        QTest::newRow("trash") << "trash" << QStringList{"delta", "gamma"};
        QTest::newRow("search inside the trash") << "trash,query:gam" << QStringList{"gamma"};
        QTest::newRow("favourites leave the trash out") << "favorites" << QStringList{"alpha"};
        QTest::newRow("tag matches with case") << "tag:work" << QStringList{"alpha"};
        QTest::newRow("search inside a tag") << "tag:Work,query:beta" << QStringList{"beta"};
        QTest::newRow("trash drops the tag") << "tag:home,trash" << QStringList{"delta", "gamma"};
        QTest::newRow("a tag leaves the trash") << "trash,tag:work" << QStringList{"alpha"};
        QTest::newRow("favourites on and off shows all") << "tag:home,favorites,favorites" << QStringList{"beta", "alpha"};
        QTest::newRow("no tag again") << "tag:home,tag:" << QStringList{"beta", "alpha"};
        QTest::newRow("clear empties the search") << "trash,query:x,clear" << QStringList{"beta", "alpha"};
    }

    void filtersCombine()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, expected);
        for (const QString& step : steps.split(u',', Qt::SkipEmptyParts)) {
            if (step.startsWith(u"query:"))
                _state->setQuery(step.mid(6));
            else if (step.startsWith(u"tag:"))
                _state->setActiveTag(step.mid(4));
            else if (step == u"trash")
                _state->openTrash();
            else if (step == u"favorites")
                _state->toggleFavoritesFilter();
            else if (step == u"clear")
                _state->clearFilters();
        }
        QCOMPARE(titles(_state->filteredNotes()), expected);
        QStringList shown;
        const NoteListModel& model = *_state->notes();
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row), NoteListModel::TitleRole).toString();
        QCOMPARE(shown, expected);
    }

    void operationsKeepAtMostOneViewAndTheSearch()
    {
        _state->setQuery(QStringLiteral(" al "));
        _state->setActiveTag(QStringLiteral("work"));
        QCOMPARE(_state->query(), QStringLiteral(" al "));
        _state->openTrash();
        QVERIFY(!_state->activeTag());
        QVERIFY(_state->showTrash());
        _state->toggleFavoritesFilter();
        QVERIFY(_state->favoritesOnly());
        QVERIFY(!_state->showTrash());
        QCOMPARE(_state->query(), QStringLiteral(" al "));
        _state->clearFilters();
        QCOMPARE(_state->query(), QString());
        QVERIFY(!_state->favoritesOnly() && !_state->showTrash() && !_state->activeTag());
    }

    void everyOperationNotifiesOnce()
    {
        QSignalSpy changed(_state, &AppState::changed);
        const QList<std::function<void()>> operations = {
            [&] { _state->setQuery(QStringLiteral("a")); },
            [&] { _state->setActiveTag(QStringLiteral("work")); },
            [&] { _state->openTrash(); },
            [&] { _state->toggleFavoritesFilter(); },
            [&] { _state->clearFilters(); },
            [&] { _state->setTheme(ThemeChoice::dark); },
            [&] { _state->updateProfile(_profiles->profile()); },
        };
        for (const auto& operation : operations) {
            changed.clear();
            operation();
            QCOMPARE(changed.size(), 1);
        }
        changed.clear();
        QCOMPARE(_state->filteredNotes().size(), 2);
        QCOMPARE(changed.size(), 0);
    }

    void trashCountIgnoresTheView()
    {
        QCOMPARE(_state->trashCount(), 2);
        _state->setActiveTag(QStringLiteral("home"));
        QCOMPARE(_state->trashCount(), 2);
        _state->toggleFavoritesFilter();
        QCOMPARE(_state->trashCount(), 2);
    }

    void repositoryAnnouncementsRebuildTheTagsThenNotify()
    {
        QSignalSpy changed(_state, &AppState::changed);
        const NotePtr note = _repo->create();
        note->tags = {QStringLiteral("fresh")};
        _repo->save(note);
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE(changed.size(), 2);
        const QList<TagSummary> summaries = _tags->summaries();
        QVERIFY(std::any_of(summaries.cbegin(), summaries.cend(), [](const TagSummary& s) { return s.tag == u"fresh"; }));
        QCOMPARE(_state->trashCount(), 2);
    }

    void profileOperationsSaveThenNotify()
    {
        QSignalSpy changed(_state, &AppState::changed);
        _state->setTheme(ThemeChoice::dark);
        QCOMPARE(_state->profile().themeChoice, ThemeChoice::dark);
        ProfileStore reread(Profile::empty(), _repo->rootDir());
        reread.load();
        QCOMPARE(reread.profile().themeChoice, ThemeChoice::dark);
        QVERIFY(_state->chooseTheme(QStringLiteral("light")));
        QVERIFY(!_state->chooseTheme(QStringLiteral("Light")));
        QCOMPARE(_state->themeChoice(), QStringLiteral("light"));
        QCOMPARE(changed.size(), 2);
    }

    void failedProfileSaveThrowsAndDoesNotNotify()
    {
        // A folder standing where the profile file belongs makes every save fail.
        QVERIFY(QDir(_repo->rootDir()).mkpath(QStringLiteral("profile.json")));
        QSignalSpy changed(_state, &AppState::changed);
        QSignalSpy reported(_state->failures(), &FailureReport::reported);
        QVERIFY_THROWS_EXCEPTION(OmbrelError, _state->setTheme(ThemeChoice::dark));
        Profile named = _profiles->profile();
        named.displayName = QStringLiteral("Ada");
        QVERIFY_THROWS_EXCEPTION(OmbrelError, _state->updateProfile(named));
        QVERIFY(!_state->chooseTheme(QStringLiteral("light")));
        QCOMPARE(changed.size(), 0);
        // Only the operation for QML reports; the others throw to their caller.
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported[0][0].toString().startsWith(u"Temat kunde inte sparas: Kan inte "));
    }

    void noteModelFollowsTheFilteredListByIdentity()
    {
        NoteListModel& model = *_state->notes();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0), NoteListModel::TitleRole).toString(), QStringLiteral("beta"));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        _repo->toggleFavorite(_repo->byId(model.data(model.index(1), NoteListModel::NoteIdRole).toString()));
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(model.data(model.index(0), NoteListModel::TitleRole).toString(), QStringLiteral("alpha"));
        QCOMPARE(model.data(model.index(0), NoteListModel::FavoriteRole).toBool(), false);

        _state->openTrash();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0), NoteListModel::TitleRole).toString(), QStringLiteral("delta"));
        QVERIFY(inserted.size() > 0 && removed.size() > 0);
        QCOMPARE(reset.size(), 0);
    }

    // With every search off the UI thread, the rows show what the synchronous filter gives, also
    // after the view changes and after a save under the query.
    void searchOffTheUiThreadShowsTheFilter()
    {
        const Services& services = _app->services();
        AppState state(*services.auth, *_repo, *_profiles, *services.sync, *_tags, nullptr, 0);
        const NoteList all = _repo->all();
        const NotePtr alpha
            = *std::find_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return note->title == u"alpha"; });
        const auto shown = [&] {
            QStringList titles;
            const NoteListModel& model = *state.notes();
            for (int row = 0; row < model.rowCount(); ++row)
                titles << model.data(model.index(row), NoteListModel::TitleRole).toString();
            return titles;
        };
        QSignalSpy searching(&state, &AppState::searchingChanged);
        const QList<std::function<void()>> steps = {
            [&] { state.setQuery(QStringLiteral("a")); },
            [&] { state.setQuery(QStringLiteral("al")); },
            [&] { state.openTrash(); },
            [&] { state.setActiveTag(QStringLiteral("work")); },
            [&] { state.setQuery(QStringLiteral("bet")); },
            [&] { _repo->rename(alpha, QStringLiteral("alphabet")); },
            [&] { state.setQuery(QString()); },
        };
        for (const auto& step : steps) {
            step();
            settle();
            QTRY_VERIFY(!state.searching());
            QCOMPARE(shown(), titles(state.filteredNotes()));
        }
        QCOMPARE(shown(), QStringList({"alphabet"}));
        QVERIFY(searching.size() >= 2);
    }

    // Screens follow sign-in and sync through the state alone.
    void relaysTheAuthAndSyncNotifications()
    {
        QSignalSpy changed(_state, &AppState::changed);
        emit _app->services().auth->changed();
        emit _app->services().sync->changed();
        QCOMPARE(changed.count(), 2);
    }

    // Each change names its concern, and a property notifies only with its own, so that a search
    // keystroke or a sync status change re-evaluates only what depends on it.
    void eachChangeNotifiesItsConcernOnly_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("notified");
        QTest::addColumn<int>("trashCount");
        QTest::newRow("search keystroke") << "query" << QStringList{"filter"} << 2;
        QTest::newRow("view") << "trash" << QStringList{"filter"} << 2;
        QTest::newRow("sync status") << "sync" << QStringList{"services"} << 2;
        QTest::newRow("sign-in") << "auth" << QStringList{"services"} << 2;
        QTest::newRow("theme") << "theme" << QStringList{"profile"} << 2;
        QTest::newRow("save that keeps the counts") << "save" << QStringList{"notes"} << 2;
        QTest::newRow("note to the trash") << "trash note" << QStringList{"counts", "notes"} << 3;
    }

    void eachChangeNotifiesItsConcernOnly()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, notified);
        QFETCH(int, trashCount);
        const std::map<QString, std::unique_ptr<QSignalSpy>> spies = concernSpies();
        const NoteList all = _repo->all();
        const NotePtr beta = *std::find_if(all.cbegin(), all.cend(), [](const NotePtr& note) { return note->title == u"beta"; });
        if (change == u"query")
            _state->setQuery(QStringLiteral("al"));
        else if (change == u"trash")
            _state->openTrash();
        else if (change == u"sync")
            emit _app->services().sync->changed();
        else if (change == u"auth")
            emit _app->services().auth->changed();
        else if (change == u"theme")
            _state->setTheme(ThemeChoice::dark);
        else if (change == u"save")
            _repo->rename(beta, QStringLiteral("beta två"));
        else if (change == u"trash note")
            _repo->moveToTrash(beta);
        QTRY_VERIFY(!firedConcerns(spies).isEmpty());
        settle();
        QCOMPARE(firedConcerns(spies), notified);
        QCOMPARE(_state->trashCount(), trashCount);
        QCOMPARE(_state->liveCount() + _state->trashCount(), _state->noteCount());
    }

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> concernSpies() const
    {
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        spies["filter"] = std::make_unique<QSignalSpy>(_state, &AppState::filterChanged);
        spies["notes"] = std::make_unique<QSignalSpy>(_state, &AppState::notesChanged);
        spies["counts"] = std::make_unique<QSignalSpy>(_state, &AppState::countsChanged);
        spies["profile"] = std::make_unique<QSignalSpy>(_state, &AppState::profileChanged);
        spies["services"] = std::make_unique<QSignalSpy>(_state, &AppState::servicesChanged);
        return spies;
    }

    // The concerns that were notified, in the order of their names; each must have fired once.
    static QStringList firedConcerns(const std::map<QString, std::unique_ptr<QSignalSpy>>& spies)
    {
        QStringList fired;
        for (const auto& [name, spy] : spies) {
            if (spy->size() > 1)
                qFatal("%s notified %d times", qPrintable(name), int(spy->size()));
            if (spy->size() == 1)
                fired << name;
        }
        return fired;
    }
};

QTEST_MAIN(TestAppState)
#include "tst_app_state.moc"
