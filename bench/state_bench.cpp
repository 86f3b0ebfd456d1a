// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What one change of the application state costs at 10,000 notes, with every property read again
// whose notification fired, as the screens' bindings do: a sync status change, a search keystroke
// and a save from the editor. The yardstick, measured in the same run, is the bare filter of the
// dashboard's view over every note (NoteFilter::apply, no search).
#include "store_generator.h"
#include "timing.h"

#include "services/note_filter.h"
#include "services/notes_repo.h"
#include "shell/app_state.h"
#include "shell/startup.h"
#include "sync_service.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int noteCount = 10'000;

struct State {
    QTemporaryDir dir;
    Services services;

    State() : services((generateStore(dir.path(), noteCount), startServices(dir.path())))
    {
        services.notesLoading->waitAndHandOver();
        QCoreApplication::processEvents();
    }
};

// Reads every property of an object again when its notification fires, as a QML binding on each
// property would.
class BindingReader : public QObject {
    Q_OBJECT
public:
    explicit BindingReader(QObject& target) : _target(target)
    {
        const QMetaObject& meta = *target.metaObject();
        const QMetaMethod read = staticMetaObject.method(staticMetaObject.indexOfSlot("reread()"));
        QSet<int> connected;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (property.hasNotifySignal() && !connected.contains(property.notifySignalIndex())) {
                connected.insert(property.notifySignalIndex());
                connect(&target, property.notifySignal(), this, read);
            }
        }
    }

    int reads() const { return _reads; }

public slots:
    void reread()
    {
        const QMetaObject& meta = *_target.metaObject();
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (property.notifySignalIndex() == senderSignalIndex()) {
                benchmark::DoNotOptimize(property.read(&_target));
                ++_reads;
            }
        }
    }

private:
    QObject& _target;
    int _reads = 0;
};

using Clock = bench::SteadyClock;
using bench::median;
using bench::millisSince;

template<typename Change>
double timed(const Change& change)
{
    const Clock::time_point start = Clock::now();
    change();
    QCoreApplication::processEvents();
    return millisSince(start);
}

// Made in main, so that the data folder goes before the application object.
State* shared = nullptr;

void BM_ChangeAgainstFilter(benchmark::State& state)
{
    State& s = *shared;
    AppState& app = *s.services.state;
    NotesRepo& repo = *s.services.repo;
    BindingReader reader(app);
    std::vector<double> filters, syncs, keystrokes, saves;
    for (auto _ : state) {
        filters.push_back(timed([&] { benchmark::DoNotOptimize(NoteFilter{}.apply(repo.all())); }));
        syncs.push_back(timed([&] { emit s.services.sync->changed(); }));
        keystrokes.push_back(timed([&] { app.setQuery(QStringLiteral("kod")); }));
        keystrokes.push_back(timed([&] { app.setQuery(QString()); }));
        const NotePtr note = repo.all().last();
        note->onBodyEdited(note->body() + u' ');
        saves.push_back(timed([&] { repo.save(note); }));
    }
    state.counters["filter_ms"] = median(filters);
    state.counters["sync_ms"] = median(syncs);
    state.counters["keystroke_ms"] = median(keystrokes);
    state.counters["save_ms"] = median(saves);
    state.counters["sync_ratio"] = median(syncs) / median(filters);
    state.counters["keystroke_ratio"] = median(keystrokes) / median(filters);
    state.counters["reads"] = double(reader.reads()) / double(state.iterations());
}
BENCHMARK(BM_ChangeAgainstFilter)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto state = std::make_unique<State>();
    shared = state.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "state_bench.moc"
