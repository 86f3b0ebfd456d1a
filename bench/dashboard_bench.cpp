// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the dashboard's model over generated data folders: the refresh of the note list
// after one save at 10,000 notes (the goal is one frame, 16 ms), and search keystrokes through
// AppState::setQuery at 10,000 and 50,000 notes, the search running off the UI thread.
#include "store_generator.h"
#include "timing.h"

#include "shell/app_state.h"
#include "shell/startup.h"
#include "dashboard/note_list_model.h"
#include "services/background_filter.h"
#include "services/note_filter.h"
#include "services/notes_repo.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr int noteCount = 10'000;

struct Dashboard {
    QTemporaryDir dir;
    int count;
    Services services;
    NotesRepo& repo;
    AppState& state;

    explicit Dashboard(int count)
        : count(count), services((generateStore(dir.path(), count, StoreForm::otherTools), startServices(dir.path()))),
          repo(*services.repo), state(*services.state)
    {
        services.notesLoading->waitAndHandOver();
        QCoreApplication::processEvents();
    }
};

// One data folder at a time, kept while the benchmarks ask for the same size.
Dashboard& dashboard(int count = noteCount)
{
    static std::unique_ptr<Dashboard> d;
    if (!d || d->count != count) {
        d.reset();
        d = std::make_unique<Dashboard>(count);
    }
    return *d;
}

using Clock = bench::SteadyClock;
using bench::median;
using bench::millisSince;

// The yardstick of a keystroke: one pass of memmem for the query over every note file's bytes held
// in memory, on one thread (an in-memory grep that neither parses, lower-cases, scores nor orders).
struct FileBytes {
    std::vector<QByteArray> files;

    explicit FileBytes(const QString& notesDir)
    {
        QDirIterator it(notesDir, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.push_back(file.readAll());
        }
    }

    int countContaining(const QByteArray& needle) const
    {
        int found = 0;
        for (const QByteArray& file : files)
            found += memmem(file.constData(), size_t(file.size()), needle.constData(), size_t(needle.size())) != nullptr;
        return found;
    }
};

// The save itself (file write, move to the front), then the announcement: tag index rebuilt, the
// filtered list taken again and the model brought up to date (one row moved, one row refreshed).
void BM_SaveAndRefresh(benchmark::State& state)
{
    Dashboard& d = dashboard();
    for (auto _ : state) {
        const NotePtr note = d.repo.all().last();
        note->onBodyEdited(note->body() + u' ');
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
        note->onBodyEdited(note->body() + u' ');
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

// The CPU time the calling thread has used.
double threadCpuMillis()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest one step held the UI thread: on the clock, and in the thread's own CPU time. On a
// busy machine the two differ by the time other threads had the cores while the step waited.
struct Held {
    double wall = 0;
    double cpu = 0;

    template<typename Step>
    void time(Step step)
    {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMillis();
        step();
        cpu = std::max(cpu, threadCpuMillis() - cpuStart);
        wall = std::max(wall, millisSince(start));
    }
};

// Runs the event loop until the dashboard shows the answer to the newest query, timing each pass
// of the event loop (the answer taken into the rows) into `held`.
void settle(const AppState& state, Held& held)
{
    for (;;) {
        held.time([] { QCoreApplication::processEvents(); });
        if (!state.searching())
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Runs the event loop for a while, as between two keys, timing each pass as settle does.
void runFor(double millis, Held& held)
{
    const Clock::time_point begin = Clock::now();
    while (millisSince(begin) < millis) {
        held.time([] { QCoreApplication::processEvents(); });
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// One keystroke of a search and its deletion, each until the dashboard shows its answer: filter,
// search, and the model taking the rows.
void BM_SearchKeystroke(benchmark::State& state)
{
    Dashboard& d = dashboard();
    Held held;
    for (auto _ : state) {
        d.state.setQuery(QStringLiteral("kod"));
        settle(d.state, held);
        d.state.setQuery(QStringLiteral("ko"));
        settle(d.state, held);
    }
    d.state.setQuery(QString());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The first of the two things the UI thread does after a list changed and before a search can
// run: the background filter taking the new list (one note saved), timed on the asking thread.
void BM_SearchTakesChangedList(benchmark::State& state)
{
    Dashboard& d = dashboard(int(state.range(0)));
    BackgroundFilter filter;
    filter.prepare(d.repo.all());
    std::vector<double> taken;
    for (auto _ : state) {
        const NotePtr note = d.repo.all().last();
        note->onBodyEdited(note->body() + u' ');
        d.repo.save(note);
        const NoteList all = d.repo.all();
        const Clock::time_point start = Clock::now();
        filter.prepare(all);
        taken.push_back(millisSince(start));
    }
    state.counters["held_ms"] = median(taken);
}
BENCHMARK(BM_SearchTakesChangedList)->Arg(10'000)->Arg(50'000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The second: the note list model showing every note taking the answer to a one-letter query
// (another order, most notes kept), and the answer to the cleared query after it.
void BM_ModelTakesAnswer(benchmark::State& state)
{
    Dashboard& d = dashboard(int(state.range(0)));
    const NoteList all = NoteFilter{}.apply(d.repo.all());
    const NoteList answer = NoteFilter{.query = QStringLiteral("p")}.apply(d.repo.all());
    NoteListModel model(d.repo.notesDir());
    constexpr NoteListModel::Ids ids = NoteListModel::Ids::OnePerRecord; // as the application gives them
    model.setNotes(all, ids);
    std::vector<double> toAnswer;
    std::vector<double> back;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        model.setNotes(answer, ids);
        toAnswer.push_back(millisSince(start));
        start = Clock::now();
        model.setNotes(all, ids);
        back.push_back(millisSince(start));
    }
    state.counters["answer_ms"] = median(toAnswer);
    state.counters["cleared_ms"] = median(back);
    state.counters["answer_rows"] = double(answer.size());
}
BENCHMARK(BM_ModelTakesAnswer)->Arg(10'000)->Arg(50'000)->Iterations(5)->Unit(benchmark::kMillisecond);

// `rg -il QUERY` over the note files, as a whole process.
double ripgrepMillis(const QString& query, const QString& notesDir)
{
    QProcess rg;
    rg.setStandardOutputFile(QProcess::nullDevice());
    const Clock::time_point start = Clock::now();
    rg.start(QStringLiteral("rg"), {QStringLiteral("-il"), query, notesDir});
    if (!rg.waitForFinished(-1) || rg.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("rg did not run");
    return millisSince(start);
}

// The whole path of a keystroke through AppState::setQuery (filter, search off the UI thread, the
// model taking the rows), for every keystroke of typing two words, deleting them, editing in the
// middle and clearing the field, each waited for: the median keystroke and the slowest, against
// the in-memory grep of one query over the same notes in the same run. Then "projekt plan" typed
// at a key every 50 ms after a save (so nothing is remembered and the notes are copied anew): the
// time from the last key until the list shows its answer, against `rg -il "projekt plan"` over the
// note files in the same iteration. held_ms is the longest the UI thread was held by one keystroke
// or one answer taken in.
void BM_TypingAgainstScan(benchmark::State& state)
{
    Dashboard& d = dashboard(int(state.range(0)));
    const FileBytes bytes(d.repo.notesDir());
    const QStringList typed{
        QStringLiteral("p"),           QStringLiteral("pr"),          QStringLiteral("pro"),
        QStringLiteral("proj"),        QStringLiteral("proje"),       QStringLiteral("projek"),
        QStringLiteral("projekt"),     QStringLiteral("projekt "),    QStringLiteral("projekt p"),
        QStringLiteral("projekt pl"),  QStringLiteral("projekt pla"), QStringLiteral("projekt plan"),
        QStringLiteral("projekt pla"), QStringLiteral("projekt pl"),  QStringLiteral("projekt p"),
        QStringLiteral("projekt"),     QStringLiteral("projek"),      QStringLiteral("m"),
        QStringLiteral("mö"),          QStringLiteral("möt"),         QStringLiteral("möte"),
        QStringLiteral("mte"),         QStringLiteral("mäte"),        QStringLiteral(""),
    };
    const QString typedQuery = QStringLiteral("projekt plan");
    std::vector<double> keystrokes;
    std::vector<double> scans;
    std::vector<double> settles;
    std::vector<double> ripgreps;
    // The announcements of saves that earlier benchmarks left queued are taken before any step is
    // timed: each one rebuilds the tag index and the list, which is the work of a save.
    QCoreApplication::processEvents();
    Held held;
    for (auto _ : state) {
        for (const QString& query : typed) {
            const Clock::time_point start = Clock::now();
            held.time([&] { d.state.setQuery(query); });
            settle(d.state, held);
            keystrokes.push_back(millisSince(start));
        }
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bytes.countContaining(QByteArrayLiteral("projekt")));
        scans.push_back(millisSince(start));

        const NotePtr note = d.repo.all().last();
        note->onBodyEdited(note->body() + u' ');
        d.repo.save(note);
        QCoreApplication::processEvents();
        for (qsizetype length = 1; length <= typedQuery.size(); ++length) {
            start = Clock::now();
            held.time([&] { d.state.setQuery(typedQuery.left(length)); });
            if (length < typedQuery.size())
                runFor(50, held);
        }
        settle(d.state, held);
        settles.push_back(millisSince(start));
        ripgreps.push_back(ripgrepMillis(typedQuery, d.repo.notesDir()));
        d.state.setQuery(QString());
    }
    state.counters["scan_ms"] = median(scans);
    state.counters["keystroke_ms"] = median(keystrokes);
    state.counters["slowest_ms"] = *std::max_element(keystrokes.cbegin(), keystrokes.cend());
    state.counters["ratio"] = median(keystrokes) / median(scans);
    state.counters["settled_ms"] = median(settles);
    state.counters["rg_ms"] = median(ripgreps);
    state.counters["settled_to_rg"] = median(settles) / median(ripgreps);
    state.counters["held_ms"] = held.wall;
    state.counters["held_cpu_ms"] = held.cpu;
}
BENCHMARK(BM_TypingAgainstScan)->Arg(10'000)->Arg(50'000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
