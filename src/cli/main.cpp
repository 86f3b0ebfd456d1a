// ombrel-cli: the terminal companion of Ombrel, working on the same data folder through the same
// core library.
#include "cli_command.h"

#include "util/errors.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QList<CliCommand> allCommands() { return noteCommands() + gitCommands(); }

void printUsage(QTextStream& stream, const QList<CliCommand>& commands)
{
    stream << "Användning: ombrel-cli [--data-dir MAPP] KOMMANDO [ARGUMENT]\n\nKommandon:\n";
    for (const CliCommand& command : commands)
        stream << "  " << command.usage << '\n';
}

// Takes "--data-dir DIR" (or "--data-dir=DIR") from the front of the arguments.
QString takeDataDir(QStringList& args)
{
    if (args.isEmpty())
        return {};
    if (args.first().startsWith(u"--data-dir=")) {
        return args.takeFirst().section(u'=', 1);
    }
    if (args.first() == u"--data-dir") {
        args.removeFirst();
        if (args.isEmpty())
            throw UsageError{QStringLiteral("--data-dir saknar mapp")};
        return args.takeFirst();
    }
    return {};
}

int run(QStringList args, QTextStream& out, QTextStream& err)
{
    const QList<CliCommand> commands = allCommands();
    CliContext context{takeDataDir(args), out, err};
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
        printUsage(out, commands);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const CliCommand& command : commands) {
        if (command.name == name)
            return command.run(context, args);
    }
    throw UsageError{QStringLiteral("Okänt kommando: %1").arg(name)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombrel-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return run(args, out, err);
    } catch (const UsageError& e) {
        err << "ombrel-cli: " << e.message << '\n';
        printUsage(err, allCommands());
        return 2;
    } catch (const OmbrelError& e) {
        err << "ombrel-cli: " << e.message() << '\n';
        return 1;
    }
}
