#include "git_sync.h"

#include "util/files.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString defaultBranch = u"main"_s;
const QByteArray gitignoreText = ".DS_Store\nThumbs.db\n";

// GCC 12 cannot keep an initializer list alive across co_await, so argument lists are built here.
template<typename... Parts>
QStringList args(const Parts&... parts)
{
    QStringList list;
    (list.append(parts), ...);
    return list;
}

QString branchOf(const Profile& profile) { return profile.gitBranch.value_or(defaultBranch); }

bool isSet(const std::optional<QString>& value) { return value && !value->isEmpty(); }

GitResult outcomeOf(const _RunResult& run)
{
    return run.exitCode == 0 ? GitResult::success(run.stdOut.trimmed()) : GitResult::failure(run.combinedOutput());
}

} // namespace

QString _RunResult::combinedOutput() const
{
    QString text;
    if (!stdOut.isEmpty())
        text += stdOut + u'\n';
    if (!stdErr.isEmpty())
        text += stdErr + u'\n';
    return text.trimmed();
}

QCoro::Task<_RunResult> GitSync::_run(QStringList arguments) const { return _runIn(_rootPath, std::move(arguments)); }

QCoro::Task<_RunResult> GitSync::_runIn(QString workingDirectory, QStringList arguments) const
{
    QProcess process;
    process.setProgram(u"git"_s);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QIODevice::ReadOnly);
    // A program that cannot be started never emits `started`, so wait for the state to settle instead.
    while (process.state() == QProcess::Starting)
        co_await qCoro(&process, &QProcess::stateChanged);
    if (process.state() == QProcess::NotRunning)
        co_return _RunResult{-1, {}, process.errorString()};
    co_await qCoro(process).waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        co_return _RunResult{-1, {}, process.errorString()};
    co_return _RunResult{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                         QString::fromLocal8Bit(process.readAllStandardError())};
}

QCoro::Task<bool> GitSync::gitAvailable() const
{
    const _RunResult run = co_await _runIn(QString(), args(u"--version"_s));
    co_return run.exitCode == 0;
}

bool GitSync::isRepo() const { return QFileInfo::exists(QDir(_rootPath).filePath(u".git"_s)); }

QCoro::Task<std::optional<GitResult>> GitSync::_refuseUnsafe(Profile profile) const
{
    // These values come from profile.json, which a pull can bring in; git must never read them as options.
    if (profile.gitRemoteUrl && profile.gitRemoteUrl->startsWith(u'-'))
        co_return GitResult::failure(
            u"Remote-adressen \"%1\" avvisades: den får inte börja med \"-\"."_s.arg(*profile.gitRemoteUrl));
    if (!profile.gitBranch)
        co_return std::nullopt;
    const QString branch = *profile.gitBranch;
    if (branch.startsWith(u'-'))
        co_return GitResult::failure(u"Branchen \"%1\" avvisades: den får inte börja med \"-\"."_s.arg(branch));
    const _RunResult check = co_await _run(args(u"check-ref-format"_s, u"--branch"_s, branch));
    if (check.exitCode == -1)
        co_return GitResult::failure(check.combinedOutput());
    if (check.exitCode != 0)
        co_return GitResult::failure(u"Branchen \"%1\" avvisades: git godtar den inte som branchnamn."_s.arg(branch));
    co_return std::nullopt;
}

QCoro::Task<GitResult> GitSync::init(Profile profile) const
{
    if (std::optional<GitResult> refusal = co_await _refuseUnsafe(profile))
        co_return *refusal;
    const QString branch = branchOf(profile);
    if (!isRepo()) {
        const _RunResult created = co_await _run(args(u"init"_s));
        if (created.exitCode != 0)
            co_return GitResult::failure(created.combinedOutput());
    }
    co_await _run(args(u"checkout"_s, u"-B"_s, branch));
    if (isSet(profile.gitAuthorName))
        co_await _run(args(u"config"_s, u"--"_s, u"user.name"_s, *profile.gitAuthorName));
    if (isSet(profile.gitAuthorEmail))
        co_await _run(args(u"config"_s, u"--"_s, u"user.email"_s, *profile.gitAuthorEmail));
    if (isSet(profile.gitRemoteUrl)) {
        const _RunResult existing = co_await _run(args(u"remote"_s, u"get-url"_s, u"origin"_s));
        const QString verb = existing.exitCode != 0 ? u"add"_s : u"set-url"_s;
        co_await _run(args(u"remote"_s, verb, u"--"_s, u"origin"_s, *profile.gitRemoteUrl));
        co_await _joinRemoteBranch(branch);
    }
    _ensureGitignore();
    co_return GitResult::success(u"Repo initierat på \"%1\"."_s.arg(branch));
}

QCoro::Task<> GitSync::_joinRemoteBranch(QString branch) const
{
    const _RunResult head = co_await _run(args(u"rev-parse"_s, u"-q"_s, u"--verify"_s, u"HEAD"_s));
    if (head.exitCode == 0)
        co_return;
    const QString tracking = u"refs/remotes/origin/"_s + branch;
    const QString refspec = u"refs/heads/%1:%2"_s.arg(branch, tracking);
    const _RunResult fetched = co_await _run(args(u"fetch"_s, u"--"_s, u"origin"_s, refspec));
    if (fetched.exitCode != 0)
        co_return;
    // The branch now points at the remote's history while the files stay as they are: files on both
    // sides keep this device's content as a change, files only here are new. Files only on the remote
    // are then written, without overwriting anything that exists.
    co_await _run(args(u"reset"_s, u"-q"_s, tracking, u"--"_s));
    co_await _run(args(u"checkout-index"_s, u"--all"_s, u"-q"_s));
}

void GitSync::_ensureGitignore() const
{
    const QString path = QDir(_rootPath).filePath(u".gitignore"_s);
    if (!QFileInfo::exists(path))
        files::writeAtomically(path, gitignoreText);
}

QCoro::Task<GitResult> GitSync::commitAll(QString message) const
{
    const _RunResult added = co_await _run(args(u"add"_s, u"-A"_s));
    if (added.exitCode != 0)
        co_return GitResult::failure(added.combinedOutput());
    const _RunResult status = co_await _run(args(u"status"_s, u"--porcelain"_s));
    if (status.stdOut.trimmed().isEmpty())
        co_return GitResult::success(u"Inget att committa — allt är redan synkat."_s);
    co_return outcomeOf(co_await _run(args(u"commit"_s, u"-m"_s, message)));
}

QCoro::Task<GitResult> GitSync::pull(Profile profile) const
{
    if (std::optional<GitResult> refusal = co_await _refuseUnsafe(profile))
        co_return *refusal;
    const bool wasRebasing = co_await _rebaseInProgress();
    const _RunResult pulled
        = co_await _run(args(u"pull"_s, u"--rebase"_s, u"--autostash"_s, u"--"_s, u"origin"_s, branchOf(profile)));
    // A rebase stopped by a conflict would leave conflict markers in note files: put everything back.
    if (pulled.exitCode != 0 && !wasRebasing && co_await _rebaseInProgress())
        co_await _run(args(u"rebase"_s, u"--abort"_s));
    co_return outcomeOf(pulled);
}

QCoro::Task<bool> GitSync::_rebaseInProgress() const
{
    const _RunResult paths
        = co_await _run(args(u"rev-parse"_s, u"--git-path"_s, u"rebase-merge"_s, u"--git-path"_s, u"rebase-apply"_s));
    if (paths.exitCode != 0)
        co_return false;
    const QDir root(_rootPath);
    for (const QString& path : paths.stdOut.split(u'\n', Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(root.filePath(path)))
            co_return true;
    }
    co_return false;
}

QCoro::Task<GitResult> GitSync::push(Profile profile) const
{
    if (std::optional<GitResult> refusal = co_await _refuseUnsafe(profile))
        co_return *refusal;
    co_return outcomeOf(co_await _run(args(u"push"_s, u"-u"_s, u"--"_s, u"origin"_s, branchOf(profile))));
}
