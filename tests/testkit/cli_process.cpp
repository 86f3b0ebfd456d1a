#include "cli_process.h"

#include <QProcessEnvironment>
#include <QtGlobal>

void startCli(QProcess& process, const CliTarget& target, const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMBREL_BACKEND_URL", target.backend.toString());
    environment.insert("OMBREL_BACKEND_KEY", target.key);
    process.setProcessEnvironment(environment);
    QStringList options{"--data-dir", target.dataDir};
    if (!target.sessionFile.isEmpty())
        options << "--session-file" << target.sessionFile;
    process.start(target.program, options + args);
}

CliRun finishCli(QProcess& process)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        qFatal("ombrel-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
