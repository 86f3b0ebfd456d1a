// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "git_process.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// File names as they are on disk rather than as octal escapes; symbolic links arriving from a remote
// as plain files holding the link's text, so nothing in the data folder leads outside it.
const QStringList fixedSettings = {u"-c"_s, u"core.quotePath=false"_s, u"-c"_s, u"core.symlinks=false"_s};

// Nothing may wait for an answer nobody can give: no terminal prompt, no askpass program, ssh in
// batch mode unless the user chose an ssh command of their own.
QProcessEnvironment withoutPrompts(QProcessEnvironment environment)
{
    environment.insert(u"GIT_TERMINAL_PROMPT"_s, u"0"_s);
    // Set but empty, GIT_ASKPASS also keeps git from core.askPass and SSH_ASKPASS.
    environment.insert(u"GIT_ASKPASS"_s, QString());
    environment.remove(u"SSH_ASKPASS"_s);
    environment.insert(u"SSH_ASKPASS_REQUIRE"_s, u"never"_s);
    if (!environment.contains(u"GIT_SSH_COMMAND"_s) && !environment.contains(u"GIT_SSH"_s))
        environment.insert(u"GIT_SSH_COMMAND"_s, u"ssh -o BatchMode=yes"_s);
    return environment;
}

qint64 wholeSeconds(std::chrono::milliseconds limit) { return std::chrono::ceil<std::chrono::seconds>(limit).count(); }

// Progress lines are redrawn in place with carriage returns; keep what a terminal would show last.
QString withoutRedrawnProgress(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const QStringList states = line.split(u'\r', Qt::SkipEmptyParts);
        line = states.isEmpty() ? QString() : states.last();
    }
    return lines.join(u'\n');
}

// Collects a running git's output and kills it, with every process it started, once it runs past the
// overall limit or stays silent past the silence limit.
class Watchdog {
public:
    Watchdog(QProcess& process, GitLimits limits) : _process(process)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            _out += _process.readAllStandardOutput();
            _silence.start();
        });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process, [this] {
            _err += _process.readAllStandardError();
            _silence.start();
        });
        QObject::connect(&_overall, &QTimer::timeout, &_overall,
                         [this, limits] { _stop(u"git tog längre än %1 s och stoppades."_s.arg(wholeSeconds(limits.overall))); });
        QObject::connect(&_silence, &QTimer::timeout, &_silence, [this, limits] {
            _stop(u"git svarade inte på %1 s och stoppades."_s.arg(wholeSeconds(limits.silence)));
        });
        _overall.setSingleShot(true);
        _silence.setSingleShot(true);
        _overall.start(limits.overall);
        _silence.start(limits.silence);
    }

    // The outcome once the process has finished.
    GitRun result()
    {
        _out += _process.readAllStandardOutput();
        _err += _process.readAllStandardError();
        const QString out = QString::fromLocal8Bit(_out);
        const QString err = withoutRedrawnProgress(QString::fromLocal8Bit(_err));
        if (_stopReason)
            return {-1, out, err.isEmpty() ? *_stopReason : err + u'\n' + *_stopReason};
        if (_process.exitStatus() != QProcess::NormalExit)
            return {-1, {}, _process.errorString()};
        return {_process.exitCode(), out, err};
    }

private:
    void _stop(const QString& reason)
    {
        if (_stopReason)
            return;
        _stopReason = reason;
#ifdef Q_OS_UNIX
        // git leads a process group of its own (see startGit), which also holds ssh and the transport helpers.
        if (const qint64 pid = _process.processId(); pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
#endif
        _process.kill();
    }

    QProcess& _process;
    QTimer _overall;
    QTimer _silence;
    QByteArray _out;
    QByteArray _err;
    std::optional<QString> _stopReason;
};

void prepare(QProcess& process, const QString& workingDirectory, const QStringList& arguments)
{
    process.setProgram(u"git"_s);
    process.setArguments(fixedSettings + arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(withoutPrompts(QProcessEnvironment::systemEnvironment()));
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // A session of its own: no controlling terminal that git or ssh could prompt on, and one process
    // group to stop as a whole.
    process.setChildProcessModifier([] { ::setsid(); });
#endif
}

} // namespace

QString GitRun::combinedOutput() const
{
    QString text;
    if (!stdOut.isEmpty())
        text += stdOut + u'\n';
    if (!stdErr.isEmpty())
        text += stdErr + u'\n';
    return text.trimmed();
}

QCoro::Task<GitRun> runGitCommand(QString workingDirectory, QStringList arguments, GitLimits limits)
{
    QProcess process;
    prepare(process, workingDirectory, arguments);
    process.start(QIODevice::ReadOnly);
    // A program that cannot be started never emits `started`, so wait for the state to settle instead.
    while (process.state() == QProcess::Starting)
        co_await qCoro(&process, &QProcess::stateChanged);
    if (process.state() == QProcess::NotRunning)
        co_return GitRun{-1, {}, process.errorString()};
    Watchdog watchdog(process, limits);
    co_await qCoro(process).waitForFinished(-1);
    co_return watchdog.result();
}
