// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-cli: the terminal companion of Ombrel, working on the same data folder through the same
// core library.
#include "cli_command.h"
#include "ombrel_version.h"

#include "util/errors.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

QList<CliCommand> allCommands() { return noteCommands() + gitCommands() + sessionCommands() + syncCommands(); }

// The usage line, then each command's usage with what it does beside it.
void printUsage(QTextStream& stream, const QList<CliCommand>& commands)
{
    stream << "Användning: ombrel-cli [--data-dir MAPP] [--session-file FIL] KOMMANDO [ARGUMENT]\n"
              "           ombrel-cli --help | --version\n\nKommandon:\n";
    qsizetype width = 0;
    for (const CliCommand& command : commands)
        width = std::max(width, command.usage.size());
    for (const CliCommand& command : commands)
        stream << "  " << command.usage.leftJustified(width + 2) << command.summary << '\n';
}

struct GlobalOptions {
    QString dataDir;
    QString sessionFile;
};

// Takes "--name VALUE" (or "--name=VALUE") from the front of the arguments, if it stands there.
std::optional<QString> takeOption(QStringList& args, const QString& name, const QString& missing)
{
    if (args.isEmpty())
        return std::nullopt;
    if (args.first().startsWith(name + u'='))
        return args.takeFirst().section(u'=', 1);
    if (args.first() != name)
        return std::nullopt;
    args.removeFirst();
    if (args.isEmpty())
        throw UsageError{missing};
    return args.takeFirst();
}

// Takes --data-dir and --session-file, in any order, from before the command.
GlobalOptions takeGlobalOptions(QStringList& args)
{
    GlobalOptions options;
    while (true) {
        if (auto dataDir = takeOption(args, QStringLiteral("--data-dir"), QStringLiteral("--data-dir saknar mapp")))
            options.dataDir = *dataDir;
        else if (auto file = takeOption(args, QStringLiteral("--session-file"), QStringLiteral("--session-file saknar fil")))
            options.sessionFile = *file;
        else
            return options;
    }
}

int run(QStringList args, QTextStream& out, QTextStream& err)
{
    const QList<CliCommand> commands = allCommands();
    const GlobalOptions options = takeGlobalOptions(args);
    CliContext context{options.dataDir, out, err, options.sessionFile};
    if (args.isEmpty())
        throw UsageError{QStringLiteral("inget kommando angavs")};
    if (args.first() == u"--help" || args.first() == u"-h") {
        printUsage(out, commands);
        return 0;
    }
    if (args.first() == u"--version") {
        out << "ombrel-cli " << ombrelVersion << '\n';
        return 0;
    }
    const QString name = args.takeFirst();
    for (const CliCommand& command : commands) {
        if (command.name == name)
            return runCommand(command, context, args);
    }
    throw UsageError{QStringLiteral("Okänt kommando: %1").arg(name)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombrel-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ombrelVersion));
    // The backend's own wording of a failure stays out of the terminal, which gets it in Swedish;
    // QT_LOGGING_RULES="ombrel.backend=true" shows it.
    QLoggingCategory::setFilterRules(QStringLiteral("ombrel.backend=false"));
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
