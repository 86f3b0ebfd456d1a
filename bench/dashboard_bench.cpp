// Benchmarks of the dashboard's model over a generated 10,000-note data folder: the refresh of the
// note list after one save (the goal is one frame, 16 ms), and a search keystroke.
#include "store_generator.h"

#include "shell/app_state.h"
#include "shell/startup.h"
#include "dashboard/note_list_model.h"
#include "services/notes_repo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int noteCount = 10'000;

struct Dashboard {
    QTemporaryDir dir;
    Services services;
    NotesRepo& repo;
    AppState& state;

    Dashboard()
        : services((generateStore(dir.path(), noteCount), startServices(dir.path()))), repo(*services.repo),
          state(*services.state)
    {
        services.notesLoading->waitAndHandOver();
        QCoreApplication::processEvents();
    }
};

Dashboard& dashboard()
{
    static Dashboard d;
    return d;
}

// The save itself (file write, move to the front), then the announcement: tag index rebuilt, the
// filtered list taken again and the model brought up to date (one row moved, one row refreshed).
void BM_SaveAndRefresh(benchmark::State& state)
{
    Dashboard& d = dashboard();
    for (auto _ : state) {
        const NotePtr note = d.repo.all().last();
        note->onBodyEdited(note->body + u' ');
        d.repo.save(note);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(d.state.notes()->count());
}
BENCHMARK(BM_SaveAndRefresh)->Unit(benchmark::kMillisecond);

// Only what follows the announcement: the part that blocks the screen.
void BM_RefreshAfterSave(benchmark::State& state)
{
    Dashboard& d = dashboard();
    for (auto _ : state) {
        state.PauseTiming();
        const NotePtr note = d.repo.all().last();
        note->onBodyEdited(note->body + u' ');
        d.repo.save(note);
        state.ResumeTiming();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshAfterSave)->Unit(benchmark::kMillisecond);

// The model alone taking the list after one save.
void BM_ModelSetNotesOneMoved(benchmark::State& state)
{
    Dashboard& d = dashboard();
    NoteListModel model(d.repo.notesDir());
    NoteList notes = d.repo.all();
    model.setNotes(notes);
    for (auto _ : state) {
        notes.move(notes.size() - 1, 0);
        notes.first()->modifiedAt = Timestamp::now();
        model.setNotes(notes);
    }
}
BENCHMARK(BM_ModelSetNotesOneMoved)->Unit(benchmark::kMillisecond);

// One keystroke of a search and its deletion: filter, search, and the model replaced.
void BM_SearchKeystroke(benchmark::State& state)
{
    Dashboard& d = dashboard();
    for (auto _ : state) {
        d.state.setQuery(QStringLiteral("kod"));
        d.state.setQuery(QStringLiteral("ko"));
    }
    d.state.setQuery(QString());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dashboard();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
