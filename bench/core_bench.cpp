// Benchmarks of the note store over a generated 10,000-note data folder. The raw read of the same
// files (every byte, no parsing) runs in the same process, so the load can be read as a ratio.
#include "store_generator.h"

#include "services/note_filter.h"
#include "services/notes_repo.h"
#include "services/tag_index.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>

namespace {

constexpr int noteCount = 10'000;

struct Store {
    QTemporaryDir dir;
    qint64 bytes = 0;
    Store() { bytes = generateStore(dir.path(), noteCount); }
};

Store& store()
{
    static Store s;
    return s;
}

qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    qint64 resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void BM_RawRead(benchmark::State& state)
{
    const QString notes = QDir(store().dir.path()).filePath(QStringLiteral("notes"));
    for (auto _ : state) {
        qint64 total = 0;
        QDirIterator it(notes, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            total += file.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["store_bytes"] = double(store().bytes);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void BM_Init(benchmark::State& state)
{
    for (auto _ : state) {
        NotesRepo repo(store().dir.path());
        repo.init();
        benchmark::DoNotOptimize(repo.all().size());
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

void BM_Search3Letters(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    const NoteList all = repo.all();
    TagIndex::search(all, QStringLiteral("kod"));
    qint64 hits = 0;
    for (auto _ : state)
        hits = TagIndex::search(all, QStringLiteral("kod")).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Search3Letters)->Unit(benchmark::kMillisecond);

// The first search after a load also lower-cases every note once.
void BM_FirstSearchAfterInit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        NotesRepo repo(store().dir.path());
        repo.init();
        const NoteList all = repo.all();
        state.ResumeTiming();
        benchmark::DoNotOptimize(TagIndex::search(all, QStringLiteral("kod")).size());
    }
}
BENCHMARK(BM_FirstSearchAfterInit)->Unit(benchmark::kMillisecond);

void BM_Search2Letters(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    const NoteList all = repo.all();
    TagIndex::search(all, QStringLiteral("ko"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TagIndex::search(all, QStringLiteral("ko")).size());
}
BENCHMARK(BM_Search2Letters)->Unit(benchmark::kMillisecond);

void BM_DashboardFilter(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    const NoteList all = repo.all();
    NoteFilter filter;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.apply(all).size());
}
BENCHMARK(BM_DashboardFilter)->Unit(benchmark::kMicrosecond);

void BM_Summaries(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    TagIndex index;
    index.rebuild(repo.all());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.summaries().size());
}
BENCHMARK(BM_Summaries)->Unit(benchmark::kMicrosecond);

void BM_RebuildIndex(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    const NoteList all = repo.all();
    TagIndex index;
    for (auto _ : state)
        index.rebuild(all);
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMicrosecond);

void BM_SaveOne(benchmark::State& state)
{
    NotesRepo repo(store().dir.path());
    repo.init();
    const NotePtr note = repo.all().last();
    for (auto _ : state) {
        note->onBodyEdited(note->body);
        repo.save(note);
    }
}
BENCHMARK(BM_SaveOne)->Unit(benchmark::kMicrosecond);

// Resident memory that one loaded store adds, against the bytes of its files.
void BM_MemoryAfterInit(benchmark::State& state)
{
    malloc_trim(0);
    const qint64 base = residentBytes();
    NotesRepo repo(store().dir.path());
    for (auto _ : state)
        repo.init();
    const qint64 after = residentBytes();
    state.counters["base_rss_mb"] = double(base) / 1e6;
    state.counters["store_mb"] = double(store().bytes) / 1e6;
    state.counters["added_rss_mb"] = double(after - base) / 1e6;
    state.counters["added_per_store_byte"] = double(after - base) / double(store().bytes);
}
BENCHMARK(BM_MemoryAfterInit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
