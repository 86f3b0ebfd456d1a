// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"

#include <QProcessEnvironment>
#include <QtGlobal>

void CliRunner::start(QProcess& process, const QStringList& args) const
{
    QStringList options{QStringLiteral("--data-dir"), _target.dataDir};
    if (!_target.sessionFile.isEmpty())
        options << QStringLiteral("--session-file") << _target.sessionFile;
    if (!_target.backend.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OMBREL_BACKEND_URL"), _target.backend.toString());
        environment.insert(QStringLiteral("OMBREL_BACKEND_KEY"), _target.key);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(OMBREL_CLI), options + args);
}

CliRun CliRunner::run(const QStringList& args, const QByteArray& input) const
{
    QProcess process;
    start(process, args);
    process.write(input);
    return finishCli(process);
}

CliRun finishCli(QProcess& process)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        qFatal("ombrel-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
