// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Cloud sync against a real devserver, through a relay that counts the bytes on the wire: the first
// sync of a 10,000-note folder (every note uploaded), a sync with nothing changed, and the first
// sync of an empty folder (every note downloaded), each against the bare select of all rows in the
// same run; once for a store in this application's own form, once for one that other Markdown
// tools wrote. A plain program: each step needs a server and a store, which a benchmark loop cannot
// repeat.
#include "store_generator.h"

#include "auth_service.h"
#include "backend_client.h"
#include "blocking_wait.h"
#include "counting_proxy.h"
#include "devserver_process.h"
#include "services/notes_repo.h"
#include "sync_service.h"
#include "test_http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int noteCount = 10000;
constexpr int rounds = 3;
const QString columns = QStringLiteral("id, title, data, synced_attachments, updated_at, revision");

struct Measured {
    double seconds = 0;
    qint64 bytes = 0;
};

Measured median(std::vector<Measured> values)
{
    std::sort(values.begin(), values.end(), [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
    return values[values.size() / 2];
}

// One device: a data folder and a signed-in client that talks through the relay.
class Device {
public:
    Device(const QString& dir, const QUrl& url, const QString& key, TestHttp& http, const QString& email)
        : _dir(dir), client(BackendConfig::make(url.toString(), key), std::make_unique<FileSessionStore>(dir + "/session.json")),
          auth(client.auth()), repo(dir + "/data")
    {
        repo.init();
        blockingWait(auth.requestOtp(email));
        blockingWait(auth.verifyOtp(email, http.latestCode(email)));
    }

    // A fresh service, as at start-up, until it is done; its counts.
    SyncService::Counts sync()
    {
        SyncService service(auth, repo, client, nullptr, _dir + "/sync-state.json");
        blockingWait(service.settle());
        if (service.status() != SyncStatus::Idle)
            qFatal("sync ended in %d: %s", int(service.status()), qPrintable(service.lastError().value_or(QString())));
        const SyncService::Counts counts = service.counts();
        blockingWait(service.leave());
        return counts;
    }

private:
    QString _dir;

public:
    BackendClient client;
    AuthService auth;
    NotesRepo repo;
};

template<typename Step>
Measured measure(CountingProxy& proxy, Step step)
{
    proxy.resetCounts();
    QElapsedTimer timer;
    timer.start();
    step();
    return {timer.nsecsElapsed() / 1e9, proxy.total()};
}

void report(const char* what, const Measured& measured, const Measured& select)
{
    std::printf("%-38s %9.0f ms %12lld bytes  (%.2fx the select's time, %.4fx its bytes)\n", what, measured.seconds * 1000,
                qlonglong(measured.bytes), measured.seconds / select.seconds, double(measured.bytes) / double(select.bytes));
}

// One store form from start to end, on a devserver of its own (the generated ids are the same in
// both forms, and ids are unique across users): device A's first sync uploads the store, then
// three rounds of the select and of a sync with nothing changed, then device B's first sync of an
// empty folder downloads it.
void run(const char* name, StoreForm form)
{
    DevServerProcess server;
    if (const QString error = server.start(); !error.isEmpty())
        qFatal("devserver: %s", qPrintable(error));
    CountingProxy proxy(server.url());
    TestHttp http(server.url(), server.key());
    http.postJson("/devserver/v1/settings", QJsonObject{{"otp_cooldown_seconds", 0}});
    const QString email = QStringLiteral("bench@example.com");
    QTemporaryDir dir;
    generateStore(dir.filePath("a/data"), noteCount, form);
    Device a(dir.filePath("a"), proxy.url(), server.key(), http, email);
    Device b(dir.filePath("b"), proxy.url(), server.key(), http, email);

    SyncService::Counts counts;
    const Measured upload = measure(proxy, [&] { counts = a.sync(); });
    if (counts.pushed != noteCount)
        qFatal("first sync pushed %d notes", counts.pushed);

    std::vector<Measured> selects, unchanged;
    for (int round = 0; round < rounds; ++round) {
        selects.push_back(measure(proxy, [&] {
            const QJsonArray rows = blockingWait(a.client.tables().select("notes", columns, {{"user_id", a.auth.user()->id}}));
            if (rows.size() != noteCount)
                qFatal("%lld rows", qlonglong(rows.size()));
        }));
        unchanged.push_back(measure(proxy, [&] { counts = a.sync(); }));
        if (counts.pulled != 0 || counts.pushed != 0)
            qFatal("nothing changed, yet pulled %d, pushed %d", counts.pulled, counts.pushed);
    }
    const Measured download = measure(proxy, [&] { counts = b.sync(); });
    if (counts.pulled != noteCount)
        qFatal("first sync of an empty folder pulled %d notes", counts.pulled);

    const Measured select = median(selects);
    std::printf("store written %s\n", name);
    std::printf("%-38s %9.0f ms %12lld bytes\n", "select of all 10,000 rows", select.seconds * 1000, qlonglong(select.bytes));
    report("first sync, 10,000 notes uploaded", upload, select);
    report("sync with nothing changed", median(unchanged), select);
    report("first sync of an empty folder", download, select);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    run("as this application writes it", StoreForm::ours);
    run("as other Markdown tools write it", StoreForm::otherTools);
    return 0;
}
