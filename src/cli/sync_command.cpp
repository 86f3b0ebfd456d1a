// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-cli sync, and cloud sync around the commands that change notes: a signed-in CLI brings the
// data folder up to date first and publishes its change before it exits.
#include "cli_backend.h"
#include "cli_command.h"

#include "blocking_wait.h"
#include "sync_service.h"
#include "util/errors.h"
#include "util/termination_signals.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace {

// The signed-in user's sync of one data folder for one command. The service is made after the
// backend client and goes before it, and it has left its channel before either goes, so no step
// of the service outlives what it uses.
class CommandSync {
public:
    CommandSync(const CliContext& context, NotesRepo& notes) : _backend(context), _sync(_backend.auth, notes, _backend.client)
    {
        blockingWait(_sync.settle());
    }

    ~CommandSync()
    {
        try {
            blockingWait(_sync.leave());
        } catch (const std::exception&) {
            // Leaving is a courtesy to the server; the process ends either way.
        }
    }

    CommandSync(const CommandSync&) = delete;
    CommandSync& operator=(const CommandSync&) = delete;

    bool isSignedIn() const { return _backend.auth.isLoggedIn(); }
    SyncService& service() { return _sync; }

    // Waits for every transfer and leaves the channel; the failures of this run.
    QStringList finish()
    {
        blockingWait(_sync.settle());
        blockingWait(_sync.leave());
        return _sync.failures();
    }

private:
    CliBackend _backend;
    SyncService _sync;
};

// Blocks on the event loop until SIGINT or SIGTERM arrives.
void waitForTermination()
{
    TerminationSignals termination;
    QEventLoop loop;
    QObject::connect(&termination, &TerminationSignals::received, &loop, &QEventLoop::quit);
    loop.exec();
}

QString summary(const SyncService::Counts& counts)
{
    QString line = QStringLiteral("hämtade %1, skickade %2").arg(counts.pulled).arg(counts.pushed);
    if (counts.copies > 0)
        line += QStringLiteral(", %1 konflikter").arg(counts.copies);
    return line;
}

const QString adoptOption = QStringLiteral("adopt-folder");

// The data folder was first synced by another account: nothing of it goes up until the user says
// so with --adopt-folder.
QString heldMessage(const SyncService& service)
{
    return QStringLiteral("mappen synkas med ett annat konto; logga in med det kontot, eller kör ombrel-cli sync "
                          "--%1 för att ladda upp anteckningarna i mappen till %2")
        .arg(adoptOption, service.folderHeldFor());
}

// Rows that could not be read, notes the server refused and what sync did on its own go to
// stderr; none of them fails the command.
void reportAside(CliContext& c, const SyncService& service)
{
    for (const QString& row : service.skippedRows())
        c.err << "ombrel-cli: hoppade över en oläslig rad: " << row << Qt::endl;
    for (auto it = service.refusedNotes().cbegin(); it != service.refusedNotes().cend(); ++it)
        c.err << "ombrel-cli: servern tog inte emot " << it.key() << ": " << it.value() << Qt::endl;
    for (const QString& notice : service.notices())
        c.err << "ombrel-cli: " << notice << Qt::endl;
}

int syncCommand(CliContext& c, const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("watch")));
    parser.addOption(QCommandLineOption(adoptOption));
    if (!parser.parse(QStringList{QStringLiteral("sync")} + args) || !parser.positionalArguments().isEmpty())
        throw UsageError{parser.errorText().isEmpty() ? QStringLiteral("sync tar inga argument") : parser.errorText()};
    CommandSync sync(c, c.notes());
    if (!sync.isSignedIn())
        throw OmbrelError(QStringLiteral("inte inloggad"));
    SyncService& service = sync.service();
    if (!service.folderHeldFor().isEmpty() && parser.isSet(adoptOption))
        blockingWait(service.adoptFolder());
    if (!service.folderHeldFor().isEmpty())
        throw OmbrelError(heldMessage(service));
    if (!service.failures().isEmpty())
        throw OmbrelError(service.failures().last());
    reportAside(c, service);
    c.out << summary(service.counts()) << Qt::endl;
    if (parser.isSet(QStringLiteral("watch")))
        waitForTermination();
    sync.finish();
    return 0;
}

// A backend that cannot be reached leaves the change local, with a warning; a later sync
// publishes it.
void warn(CliContext& c, const QString& message)
{
    c.err << "ombrel-cli: varning: " << message << " (ändringen finns lokalt; kör ombrel-cli sync senare)" << Qt::endl;
}

} // namespace

QList<CliCommand> syncCommands()
{
    return {{QStringLiteral("sync"), QStringLiteral("sync [--watch] [--adopt-folder]"),
             QStringLiteral("molnsynk av datamappen; --watch följer andra enheters ändringar; --adopt-folder laddar upp "
                            "en mapp som ett annat konto synkat till det inloggade kontot"),
             syncCommand}};
}

int runCommand(const CliCommand& command, CliContext& context, const QStringList& args)
{
    if (!command.changesNotes)
        return command.run(context, args);
    std::unique_ptr<CommandSync> sync;
    context.onNotesOpened = [&](NotesRepo& notes) {
        try {
            sync = std::make_unique<CommandSync>(context, notes);
        } catch (const OmbrelError& error) {
            warn(context, error.message());
            return;
        }
        if (!sync->isSignedIn())
            sync.reset();
        else if (!sync->service().folderHeldFor().isEmpty())
            warn(context, heldMessage(sync->service()));
        else if (!sync->service().failures().isEmpty())
            warn(context, sync->service().failures().last());
    };
    const int code = command.run(context, args);
    if (!sync)
        return code;
    const qsizetype failedBefore = sync->service().failures().size();
    const QStringList failures = sync->finish();
    if (failures.size() > failedBefore)
        warn(context, failures.last());
    reportAside(context, sync->service());
    return code;
}
