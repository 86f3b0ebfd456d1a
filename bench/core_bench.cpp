// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the note store over generated data folders of 10,000, 50,000 and 100,000 notes.
// Every benchmark measures its yardstick in the same run and reports the ratio, as the median of
// its iterations: the load against a raw read of the same files, the lower-casing against Qt's,
// the scanners on a hostile note against a plain note of the same size.
#include "store_generator.h"
#include "timing.h"

#include "models/note.h"
#include "services/note_filter.h"
#include "services/notes_repo.h"
#include "services/tag_index.h"
#include "util/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <map>

namespace {

struct Store {
    QTemporaryDir dir;
    qint64 bytes = 0;
    Store(int count, StoreForm form) { bytes = generateStore(dir.path(), count, form); }
    QString notesDir() const { return QDir(dir.path()).filePath(QStringLiteral("notes")); }
};

// One store per size and form, made when first asked for and kept for the run. The benchmarks
// read the store as other tools write it unless they say otherwise.
Store& store(int count, StoreForm form = StoreForm::otherTools)
{
    static std::map<std::pair<int, StoreForm>, std::unique_ptr<Store>> stores;
    std::unique_ptr<Store>& s = stores[{count, form}];
    if (!s)
        s = std::make_unique<Store>(count, form);
    return *s;
}

using Clock = bench::SteadyClock;
using bench::median;
using bench::millisSince;

qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    qint64 resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// The yardstick of the load: every byte of every note file read on one thread, nothing parsed.
qint64 rawRead(const QString& notesDir)
{
    qint64 total = 0;
    QDirIterator it(notesDir, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        total += file.readAll().size();
    }
    return total;
}

NoteList loaded(int count)
{
    NotesRepo repo(store(count).dir.path());
    repo.init();
    return repo.all();
}

void reportRatio(benchmark::State& state, const char* yardstick, const std::vector<double>& yard, const char* measured,
                 const std::vector<double>& times)
{
    state.counters[yardstick] = median(yard);
    state.counters[measured] = median(times);
    state.counters["ratio"] = median(times) / median(yard);
}

// Goal: NotesRepo::init within 2x the raw read, and linear in the number of notes; the second
// argument is the store's form (0: as this application writes it, 1: as other tools do).
void BM_InitAgainstRawRead(benchmark::State& state)
{
    const Store& s = store(int(state.range(0)), StoreForm(state.range(1)));
    std::vector<double> raw;
    std::vector<double> init;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(rawRead(s.notesDir()));
        raw.push_back(millisSince(start));
        NotesRepo repo(s.dir.path());
        start = Clock::now();
        repo.init();
        init.push_back(millisSince(start));
    }
    reportRatio(state, "raw_ms", raw, "init_ms", init);
    state.counters["init_us_per_note"] = median(init) * 1000 / double(state.range(0));
}
BENCHMARK(BM_InitAgainstRawRead)->ArgsProduct({{10'000, 50'000, 100'000}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond);

// Goal: no stall on the first search; a keystroke's filter and search at 10k within 8 ms, at 50k
// within 40 ms. The first search after a load and the later ones are reported apart.
void BM_SearchKeystroke(benchmark::State& state)
{
    const NoteList all = loaded(int(state.range(0)));
    NoteFilter filter;
    filter.query = QStringLiteral("kod");
    Clock::time_point start = Clock::now();
    filter.apply(all);
    state.counters["first_search_ms"] = millisSince(start);
    const QStringList queries{QStringLiteral("k"), QStringLiteral("ko"), QStringLiteral("kod"), QStringLiteral("möte"),
                              QStringLiteral("projekt plan")};
    std::vector<double> times;
    qsizetype hits = 0;
    for (auto _ : state) {
        for (const QString& query : queries) {
            filter.query = query;
            start = Clock::now();
            hits = filter.apply(all).size();
            times.push_back(millisSince(start));
        }
    }
    state.counters["keystroke_ms"] = median(times);
    state.counters["last_hits"] = double(hits);
}
BENCHMARK(BM_SearchKeystroke)->Arg(10'000)->Arg(50'000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_DashboardFilter(benchmark::State& state)
{
    const NoteList all = loaded(10'000);
    NoteFilter filter;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.apply(all).size());
}
BENCHMARK(BM_DashboardFilter)->Unit(benchmark::kMicrosecond);

void BM_Summaries(benchmark::State& state)
{
    TagIndex index;
    index.rebuild(loaded(10'000));
    for (auto _ : state)
        benchmark::DoNotOptimize(index.summaries().size());
}
BENCHMARK(BM_Summaries)->Unit(benchmark::kMicrosecond);

void BM_RebuildIndex(benchmark::State& state)
{
    const NoteList all = loaded(10'000);
    TagIndex index;
    for (auto _ : state)
        index.rebuild(all);
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMicrosecond);

void BM_SaveOne(benchmark::State& state)
{
    NotesRepo repo(store(10'000).dir.path());
    repo.init();
    const NotePtr note = repo.all().last();
    for (auto _ : state) {
        note->onBodyEdited(note->body());
        repo.save(note);
    }
}
BENCHMARK(BM_SaveOne)->Unit(benchmark::kMicrosecond);

// Goal: lower-casing without an allocation per run of non-ASCII letters. Yardstick: QString::toLower.
void BM_ToLowerAgainstQt(benchmark::State& state)
{
    const NoteList all = loaded(10'000);
    std::vector<double> qt;
    std::vector<double> ours;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const NotePtr& note : all)
            benchmark::DoNotOptimize(note->body().toLower());
        qt.push_back(millisSince(start));
        start = Clock::now();
        for (const NotePtr& note : all)
            benchmark::DoNotOptimize(text::toLower(note->body()));
        ours.push_back(millisSince(start));
    }
    reportRatio(state, "qt_ms", qt, "ours_ms", ours);
}
BENCHMARK(BM_ToLowerAgainstQt)->Iterations(10)->Unit(benchmark::kMillisecond);

// Goal: every scanner of note text linear in the note's length. A note of 1 or 8 MB made of one
// hostile pattern against a plain note of the same length of prose, tags and fenced code.
QString hostileNote(int kind, qsizetype length)
{
    static const QStringList pieces{
        QStringLiteral("![]"),       QStringLiteral("![a]("), QStringLiteral("!["),        QStringLiteral("```\n#t\n```\n#u x\n"),
        QStringLiteral("#a#"),       QStringLiteral("İaİ "),  QStringLiteral("#a #b\r\n"), QStringLiteral("x #a\r\n"),
        QStringLiteral("#a\r\n\r\n")};
    QString text;
    text.reserve(length + 16);
    while (text.size() < length)
        text += pieces[kind];
    return text;
}

QString plainNote(qsizetype length)
{
    const QString paragraph = QStringLiteral("Möte om projektet #work och en bild ![x](../attachments/a.png) här.\n\n"
                                             "```\nlet x = 1;\n```\n\n#todo #later\n");
    QString text;
    while (text.size() < length)
        text += paragraph;
    return text;
}

void BM_ScannersOnHostileNote(benchmark::State& state)
{
    const qsizetype length = state.range(1) << 20;
    const QString plain = QStringLiteral("---\nid: plain\n---\n") + plainNote(length);
    const QString hostile = QStringLiteral("---\nid: hostile\n---\n") + hostileNote(int(state.range(0)), length);
    std::vector<double> plainTimes;
    std::vector<double> hostileTimes;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Note::fromFileString(plain, QStringLiteral("plain.md")).prepareSearch();
        plainTimes.push_back(millisSince(start));
        start = Clock::now();
        Note::fromFileString(hostile, QStringLiteral("hostile.md")).prepareSearch();
        hostileTimes.push_back(millisSince(start));
    }
    reportRatio(state, "plain_ms", plainTimes, "hostile_ms", hostileTimes);
}
BENCHMARK(BM_ScannersOnHostileNote)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 8}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Goal: the notes add at most 1.5x the store's bytes, search forms included, after a search. Run
// alone (--benchmark_filter=Memory/10000) so that nothing else has touched the heap.
void BM_MemoryAfterSearch(benchmark::State& state)
{
    const int count = int(state.range(0));
    const qint64 storeBytes = store(count).bytes;
    malloc_trim(0);
    const qint64 base = residentBytes();
    NotesRepo repo(store(count).dir.path());
    for (auto _ : state) {
        repo.init();
        benchmark::DoNotOptimize(TagIndex::search(repo.all(), QStringLiteral("kod")).size());
    }
    QCoreApplication::processEvents();
    malloc_trim(0);
    const qint64 added = residentBytes() - base;
    // What the bodies take as held: one byte a character in Latin-1, two in UTF-16. The search keeps
    // no lower-cased copy.
    qint64 bodyBytes = 0;
    qint64 wideBodies = 0;
    for (const NotePtr& note : repo.all()) {
        const CompactText& body = note->compactBody();
        bodyBytes += body.isLatin1() ? body.size() : 2 * body.size();
        wideBodies += body.isLatin1() ? 0 : 1;
    }
    state.counters["bodies_mb"] = double(bodyBytes) / 1e6;
    state.counters["wide_bodies"] = double(wideBodies);
    state.counters["base_rss_mb"] = double(base) / 1e6;
    state.counters["store_mb"] = double(storeBytes) / 1e6;
    state.counters["added_rss_mb"] = double(added) / 1e6;
    state.counters["ratio"] = double(added) / double(storeBytes);
}
BENCHMARK(BM_MemoryAfterSearch)->Arg(10'000)->Arg(50'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// "--write-store DIR COUNT [ours|other]" writes a generated data folder and ends (for
// bench/cli_search.sh); the form is other tools' unless "ours" is given.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if ((argc == 4 || argc == 5) && QByteArray(argv[1]) == "--write-store") {
        const StoreForm form = argc == 5 && QByteArray(argv[4]) == "ours" ? StoreForm::ours : StoreForm::otherTools;
        const qint64 bytes = generateStore(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), form);
        std::printf("%lld\n", static_cast<long long>(bytes));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
