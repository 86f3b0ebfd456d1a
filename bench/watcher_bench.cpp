// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The notes folder followed while git replaces many files at once: a data folder of 10,000 notes
// in a git repository, and one `git checkout` that changes 1,000 of them. Measured from the start
// of the checkout until the repository has announced all 1,000 new versions (what the dashboard
// then shows), against the checkout alone and against reading those 1,000 files.
#include "store_generator.h"
#include "timing.h"

#include "services/notes_repo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using Clock = bench::SteadyClock;
using bench::median;
using bench::millisSince;

constexpr int noteCount = 10'000;
constexpr int changedCount = 1'000;
const QByteArray marker = "\nGeändrad på en annan dator.\n";

void git(const QString& folder, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("git"),
                  QStringList{"-c", "user.name=Bench", "-c", "user.email=bench@example.org", "-c", "commit.gpgsign=false"}
                      + args);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        qFatal("git %s failed: %s", qPrintable(args.join(u' ')), process.readAllStandardError().constData());
}

// A data folder under git with two branches: "base", and "changed" where every tenth note has one
// more paragraph.
struct Store {
    QTemporaryDir dir;
    QStringList changedFiles;
    Store()
    {
        // As other Markdown tools write front matter: block lists, quoted values, other key orders.
        generateStore(dir.path(), noteCount, StoreForm::otherTools);
        git(dir.path(), {"init", "-q", "-b", "base"});
        git(dir.path(), {"add", "-A"});
        git(dir.path(), {"commit", "-q", "-m", "base"});
        git(dir.path(), {"checkout", "-q", "-b", "changed"});
        QStringList names = QDir(notesDir()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
        for (int i = 0; i < names.size() && changedFiles.size() < changedCount; i += noteCount / changedCount) {
            const QString path = QDir(notesDir()).filePath(names[i]);
            QFile file(path);
            file.open(QIODevice::Append);
            file.write(marker);
            changedFiles.append(path);
        }
        git(dir.path(), {"commit", "-q", "-a", "-m", "changed"});
        git(dir.path(), {"checkout", "-q", "base"});
    }
    QString notesDir() const { return QDir(dir.path()).filePath(QStringLiteral("notes")); }
};

qint64 readAll(const QStringList& paths)
{
    qint64 total = 0;
    for (const QString& path : paths) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        total += file.readAll().size();
    }
    return total;
}

int changedIn(const NoteList& notes)
{
    return int(std::count_if(notes.cbegin(), notes.cend(),
                             [](const NotePtr& note) { return note->body().endsWith(u"Geändrad på en annan dator.\n"); }));
}

// Checks out the branch and runs the event loop until the repository has announced `expected`
// changed notes; the checkout's own time and the time to the announcement, in milliseconds.
std::pair<double, double> checkoutUntilShown(NotesRepo& repo, const Store& store, const QString& branch, int expected)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&repo, &NotesRepo::changes, &loop, [&](const NoteList& notes) {
        if (changedIn(notes) == expected)
            loop.quit();
    });
    QProcess checkout;
    checkout.setWorkingDirectory(store.dir.path());
    double gitMs = 0;
    const Clock::time_point start = Clock::now();
    QObject::connect(&checkout, &QProcess::finished, [&] { gitMs = millisSince(start); });
    checkout.start(QStringLiteral("git"), {"checkout", "-q", branch});
    loop.exec();
    const double shownMs = millisSince(start);
    checkout.waitForFinished();
    QObject::disconnect(connection);
    return {gitMs, shownMs};
}

// Goal: another program's changes on the dashboard within a second; a burst read in one pass over
// the changed files, not the whole folder.
void BM_CheckoutBurst(benchmark::State& state)
{
    static Store store;
    NotesRepo repo(store.dir.path());
    repo.init();
    repo.followFolder();
    std::vector<double> raw;
    std::vector<double> checkout;
    std::vector<double> shown;
    std::vector<double> announcements;
    for (auto _ : state) {
        int announced = 0;
        const auto counting = QObject::connect(&repo, &NotesRepo::changes, [&] { ++announced; });
        const auto [gitMs, shownMs] = checkoutUntilShown(repo, store, QStringLiteral("changed"), changedCount);
        QObject::disconnect(counting);
        checkout.push_back(gitMs);
        shown.push_back(shownMs);
        announcements.push_back(announced);
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(readAll(store.changedFiles));
        raw.push_back(millisSince(start));
        checkoutUntilShown(repo, store, QStringLiteral("base"), 0);
    }
    state.counters["read_1000_ms"] = median(raw);
    state.counters["checkout_ms"] = median(checkout);
    state.counters["shown_ms"] = median(shown);
    state.counters["after_checkout_ms"] = median(shown) - median(checkout);
    state.counters["ratio_after_checkout_to_read"] = (median(shown) - median(checkout)) / median(raw);
    state.counters["announcements"] = median(announcements);
}
BENCHMARK(BM_CheckoutBurst)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
