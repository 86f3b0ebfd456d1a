#include "cli_process.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtGlobal>

void startCli(QProcess& process, const CliTarget& target, const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMBREL_BACKEND_URL", target.backend.toString());
    environment.insert("OMBREL_BACKEND_KEY", target.key);
    // The sync state of the data folder goes beside it, not into the user's own data location.
    environment.insert("XDG_DATA_HOME", QFileInfo(target.dataDir).absolutePath() + QStringLiteral("/xdg-data"));
    process.setProcessEnvironment(environment);
    process.start(target.program, QStringList{"--data-dir", target.dataDir, "--session-file", target.sessionFile} + args);
}

CliRun finishCli(QProcess& process)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        qFatal("ombrel-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
