// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "git_isolation.h"

#include <QDir>
#include <QFile>
#include <QProcess>

GitIsolation::GitIsolation()
{
    const QDir home(_home.path());
    QFile(home.filePath(QStringLiteral(".gitconfig"))).open(QIODevice::WriteOnly);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("GIT_CONFIG_GLOBAL", home.filePath(QStringLiteral(".gitconfig")).toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_TERMINAL_PROMPT", "0");
}

GitOutput runGit(const QString& dir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(60000))
        qFatal("git %s did not finish", qPrintable(arguments.join(' ')));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}
