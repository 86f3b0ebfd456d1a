// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/git_sync.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// How one git process ended. The output members are not called stdout and stderr because those
// are macros in some C libraries.
struct GitRun {
    int exitCode = -1;
    QString stdOut;
    QString stdErr;

    // Standard output and standard error, each followed by a line feed when not empty, trimmed as a whole.
    QString combinedOutput() const;
};

// Runs git with these arguments in the folder (the current one when empty), with the settings every
// command of the data folder gets: no prompt of any kind, file names printed as they are, symbolic
// links checked out as plain files. A run past a limit is killed; its output then ends with a line
// saying so. Never throws: a start failure or a kill gives exit code -1.
QCoro::Task<GitRun> runGitCommand(QString workingDirectory, QStringList arguments, GitLimits limits);
