// ombrel-cli sync, and cloud sync around the commands that change notes: a signed-in CLI brings the
// data folder up to date first and publishes its change before it exits.
#include "cli_backend.h"
#include "cli_command.h"

#include "blocking_wait.h"
#include "sync_service.h"
#include "util/errors.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

const QStringList changingCommands{QStringLiteral("new"),      QStringLiteral("trash"),  QStringLiteral("restore"),
                                   QStringLiteral("favorite"), QStringLiteral("delete"), QStringLiteral("empty-trash"),
                                   QStringLiteral("attach")};

// The signed-in user's sync of one data folder for one command.
class CommandSync {
public:
    CommandSync(const CliContext& context, NotesRepo& notes) : _backend(context), _sync(_backend.auth, notes, _backend.client)
    {
        blockingWait(_sync.reconnect());
    }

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

// SIGINT and SIGTERM end the event loop through a pipe, the one thing a handler may safely do.
class StopSignals {
public:
    StopSignals()
    {
        if (::pipe(_pipe) != 0)
            throw OmbrelError(QStringLiteral("Kan inte vänta på avbrott"));
        writeEnd = _pipe[1];
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    ~StopSignals()
    {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ::close(_pipe[0]);
        ::close(_pipe[1]);
    }

    void wait()
    {
        QEventLoop loop;
        QSocketNotifier notifier(_pipe[0], QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    static void onSignal(int)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    }

    static inline int writeEnd = -1;
    int _pipe[2] = {-1, -1};
};

int syncCommand(CliContext& c, const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("watch")));
    if (!parser.parse(QStringList{QStringLiteral("sync")} + args) || !parser.positionalArguments().isEmpty())
        throw UsageError{parser.errorText().isEmpty() ? QStringLiteral("sync tar inga argument") : parser.errorText()};
    CommandSync sync(c, c.notes());
    if (!sync.isSignedIn())
        throw OmbrelError(QStringLiteral("inte inloggad"));
    SyncService& service = sync.service();
    if (service.status() == SyncStatus::error)
        throw OmbrelError(service.lastError().value_or(QString()));
    blockingWait(service.pushNewerThanRows());
    blockingWait(service.settle());
    if (!service.failures().isEmpty())
        throw OmbrelError(service.failures().last());
    c.out << QStringLiteral("hämtade %1, skickade %2").arg(service.counts().pulled).arg(service.counts().pushed) << Qt::endl;
    if (parser.isSet(QStringLiteral("watch"))) {
        StopSignals stop;
        stop.wait();
    }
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
    return {{QStringLiteral("sync"), QStringLiteral("sync [--watch]"),
             QStringLiteral("molnsynk av datamappen; --watch följer andra enheters ändringar"), syncCommand}};
}

int runCommand(const CliCommand& command, CliContext& context, const QStringList& args)
{
    if (!changingCommands.contains(command.name))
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
        else if (const std::optional<QString> error = sync->service().lastError())
            warn(context, *error);
    };
    const int code = command.run(context, args);
    if (!sync)
        return code;
    const qsizetype failedBefore = sync->service().failures().size();
    const QStringList failures = sync->finish();
    if (failures.size() > failedBefore)
        warn(context, failures.last());
    return code;
}
