#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// What every subcommand of ombrel-cli is given: the data folder, the two output streams and the
// session file chosen with --session-file (empty: the credential store).
struct CliContext {
    QString dataDir;
    QTextStream& out;
    QTextStream& err;
    QString sessionFile;
};

// One subcommand: its name, a one-line usage text and the code that runs it. `run` gets the
// arguments after the name and returns the process exit code; errors may also be thrown as
// OmbrelError or UsageError.
struct CliCommand {
    QString name;
    QString usage;
    std::function<int(CliContext&, const QStringList&)> run;
};

// A command line that does not fit the command's usage.
struct UsageError {
    QString message;
};

QList<CliCommand> noteCommands();
QList<CliCommand> gitCommands();
QList<CliCommand> sessionCommands();
