// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "git_sync.h"

#include "services/git_process.h"
#include "util/files.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString defaultBranch = u"main"_s;
// The folders the notes repository keeps its files in; a pull must leave them folders.
const QStringList dataFolders{u"notes"_s, u"attachments"_s};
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

bool isRepoAt(const QString& root) { return QFileInfo::exists(QDir(root).filePath(u".git"_s)); }

GitResult outcomeOf(const GitRun& run)
{
    return run.exitCode == 0 ? GitResult::success(run.stdOut.trimmed()) : GitResult::failure(run.combinedOutput());
}

// The data folder and the limits. Every task takes its own copy, so no task reads the GitSync that started it.
struct Folder {
    QString root;
    GitLimits limits;

    QCoro::Task<GitRun> run(QStringList arguments) const { return runGitCommand(root, std::move(arguments), limits); }
};

QCoro::Task<bool> gitRuns(GitLimits limits)
{
    const GitRun run = co_await runGitCommand(QString(), args(u"--version"_s), limits);
    co_return run.exitCode == 0;
}

// The commit a ref points at, or an empty text when there is none.
QCoro::Task<QString> commitOf(Folder folder, QString ref)
{
    const GitRun run = co_await folder.run(args(u"rev-parse"_s, u"-q"_s, u"--verify"_s, ref));
    co_return run.exitCode == 0 ? run.stdOut.trimmed() : QString();
}

QCoro::Task<std::optional<GitResult>> refuseUnsafe(Folder folder, Profile profile)
{
    // These values come from profile.json, which a pull can bring in; git must read them as nothing
    // but a remote address and a plain branch name.
    if (profile.gitRemoteUrl && profile.gitRemoteUrl->startsWith(u'-'))
        co_return GitResult::failure(
            u"Remote-adressen \"%1\" avvisades: den får inte börja med \"-\"."_s.arg(*profile.gitRemoteUrl));
    if (!profile.gitBranch)
        co_return std::nullopt;
    const QString branch = *profile.gitBranch;
    if (branch.startsWith(u'-'))
        co_return GitResult::failure(u"Branchen \"%1\" avvisades: den får inte börja med \"-\"."_s.arg(branch));
    const GitResult invalid = GitResult::failure(u"Branchen \"%1\" avvisades: git godtar den inte som branchnamn."_s.arg(branch));
    // In a refspec a leading "+" forces the push and a ":" names a second branch; a name beginning
    // with "refs/" would become a branch below refs/heads/refs/.
    if (branch.startsWith(u'+') || branch.contains(u':') || branch.startsWith(u"refs/"_s))
        co_return invalid;
    const GitRun check = co_await folder.run(args(u"check-ref-format"_s, u"--branch"_s, branch));
    if (check.exitCode == -1)
        co_return GitResult::failure(check.combinedOutput());
    // git expands "@{-1}" and its kind to another branch's name; only a name that stands for itself passes.
    if (check.exitCode != 0 || check.stdOut.trimmed() != branch)
        co_return invalid;
    co_return std::nullopt;
}

// On a repository without commits, takes over the remote branch's history and keeps every local file.
QCoro::Task<> joinRemoteBranch(Folder folder, QString branch)
{
    if (!(co_await commitOf(folder, u"HEAD"_s)).isEmpty())
        co_return;
    const QString tracking = u"refs/remotes/origin/"_s + branch;
    const QString refspec = u"refs/heads/%1:%2"_s.arg(branch, tracking);
    const GitRun fetched = co_await folder.run(args(u"fetch"_s, u"--progress"_s, u"--"_s, u"origin"_s, refspec));
    if (fetched.exitCode != 0)
        co_return;
    // The branch now points at the remote's history while the files stay as they are: files on both
    // sides keep this device's content as a change, files only here are new. Files only on the remote
    // are then written, without overwriting anything that exists.
    co_await folder.run(args(u"reset"_s, u"-q"_s, tracking, u"--"_s));
    co_await folder.run(args(u"checkout-index"_s, u"--all"_s, u"-q"_s));
}

void ensureGitignore(const QString& root)
{
    const QString path = QDir(root).filePath(u".gitignore"_s);
    if (!QFileInfo::exists(path))
        files::writeAtomically(path, gitignoreText);
}

QCoro::Task<GitResult> initRepo(Folder folder, Profile profile)
{
    if (std::optional<GitResult> refusal = co_await refuseUnsafe(folder, profile))
        co_return *refusal;
    const QString branch = branchOf(profile);
    if (!isRepoAt(folder.root)) {
        const GitRun created = co_await folder.run(args(u"init"_s));
        if (created.exitCode != 0)
            co_return GitResult::failure(created.combinedOutput());
    }
    // Every command here already runs with this setting; stored, it also holds for git run by hand.
    co_await folder.run(args(u"config"_s, u"core.symlinks"_s, u"false"_s));
    co_await folder.run(args(u"checkout"_s, u"-B"_s, branch));
    if (isSet(profile.gitAuthorName))
        co_await folder.run(args(u"config"_s, u"--"_s, u"user.name"_s, *profile.gitAuthorName));
    if (isSet(profile.gitAuthorEmail))
        co_await folder.run(args(u"config"_s, u"--"_s, u"user.email"_s, *profile.gitAuthorEmail));
    if (isSet(profile.gitRemoteUrl)) {
        const GitRun existing = co_await folder.run(args(u"remote"_s, u"get-url"_s, u"origin"_s));
        const QString verb = existing.exitCode != 0 ? u"add"_s : u"set-url"_s;
        co_await folder.run(args(u"remote"_s, verb, u"--"_s, u"origin"_s, *profile.gitRemoteUrl));
        co_await joinRemoteBranch(folder, branch);
    }
    ensureGitignore(folder.root);
    co_return GitResult::success(u"Repo initierat på \"%1\"."_s.arg(branch));
}

QCoro::Task<GitResult> commitEverything(Folder folder, QString message)
{
    const GitRun added = co_await folder.run(args(u"add"_s, u"-A"_s));
    if (added.exitCode != 0)
        co_return GitResult::failure(added.combinedOutput());
    const GitRun status = co_await folder.run(args(u"status"_s, u"--porcelain"_s));
    if (status.stdOut.trimmed().isEmpty())
        co_return GitResult::success(u"Inget att committa — allt är redan synkat."_s);
    co_return outcomeOf(co_await folder.run(args(u"commit"_s, u"-m"_s, message)));
}

QCoro::Task<bool> rebaseInProgress(Folder folder)
{
    const GitRun paths
        = co_await folder.run(args(u"rev-parse"_s, u"--git-path"_s, u"rebase-merge"_s, u"--git-path"_s, u"rebase-apply"_s));
    if (paths.exitCode != 0)
        co_return false;
    const QDir root(folder.root);
    for (const QString& path : paths.stdOut.split(u'\n', Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(root.filePath(path)))
            co_return true;
    }
    co_return false;
}

// Goes back to the commit the pull started from and puts the stashed local changes, index and files,
// back on it, where they apply cleanly; the stash entry goes with them.
QCoro::Task<GitResult> undoPull(Folder folder, QString headBefore, GitRun pulled)
{
    GitRun undone = co_await folder.run(args(u"reset"_s, u"-q"_s, u"--hard"_s, headBefore));
    if (undone.exitCode == 0)
        undone = co_await folder.run(args(u"stash"_s, u"pop"_s, u"-q"_s, u"--index"_s));
    const QString outcome = undone.exitCode == 0
        ? u"Pull avbröts: ändringar som inte är committade krockar med de hämtade. Allt är som före pull."_s
        : undone.combinedOutput();
    co_return GitResult::failure(pulled.combinedOutput() + u"\n\n"_s + outcome);
}

// The data folders that are there but are not plain folders (a file, or a link however git wrote it).
QStringList replacedDataFolders(const QString& root)
{
    QStringList replaced;
    for (const QString& name : dataFolders) {
        const QFileInfo entry(QDir(root).filePath(name));
        if ((entry.exists() || entry.isSymLink()) && (!entry.isDir() || entry.isSymLink()))
            replaced << name;
    }
    return replaced;
}

// Takes the branch back to the commit the pull started from; local changes in other files stay.
QCoro::Task<GitResult> undoReplacedFolders(Folder folder, QString headBefore, QStringList replaced)
{
    const GitRun undone = co_await folder.run(args(u"reset"_s, u"-q"_s, u"--keep"_s, headBefore));
    const QString names = u"\"%1\""_s.arg(replaced.join(u"\", \""_s));
    const QString outcome = undone.exitCode == 0
        ? u"Pull avbröts: de hämtade ändringarna gör %1 till något annat än en mapp. Allt är som före pull."_s.arg(names)
        : u"Pull gjorde %1 till något annat än en mapp och kunde inte tas tillbaka:\n"_s.arg(names) + undone.combinedOutput();
    co_return GitResult::failure(outcome);
}

QCoro::Task<GitResult> pullBranch(Folder folder, Profile profile)
{
    if (std::optional<GitResult> refusal = co_await refuseUnsafe(folder, profile))
        co_return *refusal;
    const bool wasRebasing = co_await rebaseInProgress(folder);
    const QString headBefore = co_await commitOf(folder, u"HEAD"_s);
    const QString stashBefore = co_await commitOf(folder, u"refs/stash"_s);
    const QStringList replacedBefore = replacedDataFolders(folder.root);
    const GitRun pulled = co_await folder.run(
        args(u"pull"_s, u"--progress"_s, u"--rebase"_s, u"--autostash"_s, u"--"_s, u"origin"_s, branchOf(profile)));
    if (pulled.exitCode != 0) {
        // A rebase stopped by a conflict would leave conflict markers in note files: put everything back.
        if (!wasRebasing && co_await rebaseInProgress(folder))
            co_await folder.run(args(u"rebase"_s, u"--abort"_s));
        co_return GitResult::failure(pulled.combinedOutput());
    }
    // When the local changes do not apply on the pulled files, git leaves conflict markers in them, keeps
    // the changes in the stash and still reports success. A new stash entry is the sign of it.
    if (co_await commitOf(folder, u"refs/stash"_s) != stashBefore)
        co_return co_await undoPull(folder, headBefore, pulled);
    // Every operation of the notes repository would then fail on the missing folder.
    QStringList replaced = replacedDataFolders(folder.root);
    for (const QString& name : replacedBefore)
        replaced.removeAll(name);
    if (!replaced.isEmpty())
        co_return co_await undoReplacedFolders(folder, headBefore, replaced);
    co_return GitResult::success(pulled.stdOut.trimmed());
}

QCoro::Task<GitResult> pushBranch(Folder folder, Profile profile)
{
    if (std::optional<GitResult> refusal = co_await refuseUnsafe(folder, profile))
        co_return *refusal;
    co_return outcomeOf(co_await folder.run(args(u"push"_s, u"--progress"_s, u"-u"_s, u"--"_s, u"origin"_s, branchOf(profile))));
}

} // namespace

QCoro::Task<bool> GitSync::gitAvailable() const { return gitRuns(_limits); }

bool GitSync::isRepo() const { return isRepoAt(_rootPath); }

QCoro::Task<GitResult> GitSync::init(Profile profile) const { return initRepo({_rootPath, _limits}, std::move(profile)); }

QCoro::Task<GitResult> GitSync::commitAll(QString message) const
{
    return commitEverything({_rootPath, _limits}, std::move(message));
}

QCoro::Task<GitResult> GitSync::pull(Profile profile) const { return pullBranch({_rootPath, _limits}, std::move(profile)); }

QCoro::Task<GitResult> GitSync::push(Profile profile) const { return pushBranch({_rootPath, _limits}, std::move(profile)); }
