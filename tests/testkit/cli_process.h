#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// ombrel-cli as a child process, pointed at a backend, a data folder and a session file.
struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

struct CliTarget {
    QString program;
    QUrl backend;
    QString key;
    QString dataDir;
    QString sessionFile; // empty: the credential store
};

// Starts the CLI with the global options of the target before the arguments.
void startCli(QProcess& process, const CliTarget& target, const QStringList& args);
// Closes its input and waits for it (a test failure after 30 s).
CliRun finishCli(QProcess& process);
