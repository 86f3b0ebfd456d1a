// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_process.h"

#include <QDeadlineTimer>

#include <csignal>

#include <sys/prctl.h>

QString DevServerProcess::executable() { return QStringLiteral(OMBREL_DEVSERVER_EXECUTABLE); }

DevServerProcess::~DevServerProcess() { stop(); }

QString DevServerProcess::start(const QStringList& options)
{
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test killed for its time limit must not leave its server (and the server's PostgreSQL)
    // running.
    _process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    _process.start(executable(), QStringList{QStringLiteral("--jwt-secret"), QString::fromLatin1(jwtSecret)} + options);
    if (!_process.waitForStarted())
        return QStringLiteral("cannot start ombrel-devserver: ") + _process.errorString();
    QDeadlineTimer deadline(120000);
    while (_url.isEmpty() || _key.isEmpty()) {
        if (deadline.hasExpired() || !_process.waitForReadyRead(int(deadline.remainingTime())))
            return QStringLiteral("ombrel-devserver did not report its address");
        while (_process.canReadLine()) {
            const QString line = QString::fromUtf8(_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("url=")))
                _url = QUrl(line.mid(4));
            else if (line.startsWith(QLatin1String("key=")))
                _key = line.mid(4);
        }
    }
    return {};
}

bool DevServerProcess::stop()
{
    if (_process.state() == QProcess::NotRunning)
        return false;
    _process.terminate();
    if (_process.waitForFinished(30000))
        return _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    _process.kill();
    _process.waitForFinished();
    return false;
}
