// Cloud sync against a real devserver: connecting with 10,000 equal notes on both sides, measured
// against the select of all rows alone in the same run, and connecting an empty folder to 10,000
// rows. A plain program: each step needs a server and a store, which a benchmark loop cannot repeat.
#include "store_generator.h"

#include "auth_service.h"
#include "backend_client.h"
#include "blocking_wait.h"
#include "devserver_process.h"
#include "models/note_document.h"
#include "services/notes_repo.h"
#include "sync_service.h"
#include "test_http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int noteCount = 10000;
constexpr int rounds = 3;
const QString columns = QStringLiteral("id, title, data, synced_attachments, updated_at");

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The rows another device would have pushed for these notes. Image links are left out, so the
// empty folder measures notes alone rather than 1,000 downloads of objects nobody uploaded.
void uploadRows(TestHttp& http, const SignedInUser& user, const NoteList& notes)
{
    QJsonArray batch;
    const auto send = [&] {
        const HttpReply reply
            = http.postJson("/rest/v1/notes", batch, user.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
        if (reply.status != 201 && reply.status != 200)
            qFatal("rows refused: %s", reply.body.constData());
        batch = {};
    };
    for (const NotePtr& note : notes) {
        Note copy = *note;
        copy.attachments.clear();
        batch.append(QJsonObject{{"id", copy.id},
                                 {"user_id", user.id},
                                 {"title", copy.title},
                                 {"data", QJsonDocument::fromJson(note_document::toSyncJson(copy).toJson()).object()},
                                 {"synced_attachments", QJsonArray()},
                                 {"updated_at", copy.modifiedAt.toString()}});
        if (batch.size() == 500)
            send();
    }
    if (!batch.isEmpty())
        send();
}

// Connects a fresh service to the repository and returns the seconds until the reconnect ended.
double connect(AuthService& auth, NotesRepo& repo, BackendClient& client, SyncService::Counts& counts)
{
    QElapsedTimer timer;
    timer.start();
    SyncService sync(auth, repo, client);
    blockingWait(sync.reconnect());
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (sync.status() != SyncStatus::Idle)
        qFatal("sync ended in %d: %s", int(sync.status()), qPrintable(sync.lastError().value_or(QString())));
    counts = sync.counts();
    blockingWait(sync.leave());
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    DevServerProcess server;
    if (const QString error = server.start(); !error.isEmpty())
        qFatal("devserver: %s", qPrintable(error));
    TestHttp http(server.url(), server.key());
    http.postJson("/devserver/v1/settings", QJsonObject{{"otp_cooldown_seconds", 0}});
    const QString email = QStringLiteral("bench@example.com");
    const SignedInUser user = http.signIn(email);

    QTemporaryDir dir;
    generateStore(dir.filePath("a"), noteCount);
    NotesRepo repo(dir.filePath("a"));
    repo.init();
    uploadRows(http, user, repo.all());

    BackendClient client(BackendConfig::make(server.url().toString(), server.key()),
                         std::make_unique<FileSessionStore>(dir.filePath("session.json")));
    AuthService auth(client.auth());
    blockingWait(auth.requestOtp(email));
    blockingWait(auth.verifyOtp(email, http.latestCode(email)));

    std::vector<double> selects, pulls;
    SyncService::Counts counts;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QJsonArray rows = blockingWait(client.tables().select("notes", columns, {{"user_id", user.id}}));
        selects.push_back(timer.nsecsElapsed() / 1e9);
        if (rows.size() != noteCount)
            qFatal("%lld rows", qlonglong(rows.size()));
        pulls.push_back(connect(auth, repo, client, counts));
        if (counts.pulled != 0 || counts.pushed != 0)
            qFatal("equal notes moved: pulled %d, pushed %d", counts.pulled, counts.pushed);
    }
    std::printf("select of all %d rows           %8.0f ms\n", noteCount, median(selects) * 1000);
    std::printf("connect, all notes equal          %8.0f ms  (%.2fx the select; nothing pulled or pushed)\n",
                median(pulls) * 1000, median(pulls) / median(selects));

    NotesRepo empty(dir.filePath("b"));
    empty.init();
    const double before = residentMb();
    const double seconds = connect(auth, empty, client, counts);
    std::printf("connect, empty folder             %8.0f ms  (%d notes written, resident memory +%.0f MB)\n", seconds * 1000,
                counts.pulled, residentMb() - before);
    return 0;
}
