// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// What one run of ombrel-cli left: its exit code and both outputs.
struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// Where ombrel-cli works: a data folder and, for the cloud commands, a session file and the backend
// it talks to. Without a backend the CLI keeps the environment it inherits.
struct CliTarget {
    QString dataDir;
    QString sessionFile;
    QUrl backend;
    QString key;
};

// The built ombrel-cli as a child process, with the target's global options before the arguments.
class CliRunner {
public:
    explicit CliRunner(CliTarget target) : _target(std::move(target)) {}

    // Starts it and returns at once, for a test that talks to it or signals it while it runs.
    void start(QProcess& process, const QStringList& args) const;
    // Runs it to its end with the input on its standard input.
    CliRun run(const QStringList& args, const QByteArray& input = {}) const;

private:
    CliTarget _target;
};

// Closes the process's input and waits for it to end (a test failure after 60 s).
CliRun finishCli(QProcess& process);
