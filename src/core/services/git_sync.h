#pragma once

#include "models/profile.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The outcome of one git operation and the text shown to the user.
class GitResult {
public:
    // An unset outcome, for containers and awaiting helpers; operations always give success or failure.
    GitResult() = default;
    static GitResult success(QString message) { return GitResult(true, std::move(message)); }
    static GitResult failure(QString message) { return GitResult(false, std::move(message)); }

    bool ok() const { return _ok; }
    const QString& message() const { return _message; }

private:
    GitResult(bool ok, QString message) : _ok(ok), _message(std::move(message)) {}

    bool _ok = false;
    QString _message;
};

// The raw outcome of one git process. The output members are not called stdout and stderr
// because those are macros in some C libraries.
struct _RunResult {
    int exitCode = -1;
    QString stdOut;
    QString stdErr;

    // Standard output and standard error, each followed by a line feed when not empty, trimmed as a whole.
    QString combinedOutput() const;
};

// A stateless driver of the `git` program over the data folder. Every operation starts fresh git
// processes with the data folder as working directory and completes on the event loop; none of
// them throws except init when ".gitignore" cannot be written. The driver must outlive the tasks
// it hands out: keep it in the awaiting coroutine's frame.
class GitSync {
public:
    explicit GitSync(QString rootPath) : _rootPath(std::move(rootPath)) {}

    const QString& rootPath() const { return _rootPath; }

    // True when `git --version` runs and succeeds.
    QCoro::Task<bool> gitAvailable() const;
    // True when the data folder holds a ".git" folder.
    bool isRepo() const;

    // Creates the repository when needed and applies the profile's branch, author and remote.
    QCoro::Task<GitResult> init(Profile profile) const;
    // Stages everything and commits it, unless nothing changed.
    QCoro::Task<GitResult> commitAll(QString message) const;
    // Rebases onto the remote branch; a pull that stops half-way is rolled back.
    QCoro::Task<GitResult> pull(Profile profile) const;
    QCoro::Task<GitResult> push(Profile profile) const;

    // Runs git with these arguments in the data folder; never throws, a start failure gives exit code -1.
    QCoro::Task<_RunResult> _run(QStringList arguments) const;

private:
    QCoro::Task<_RunResult> _runIn(QString workingDirectory, QStringList arguments) const;
    // None when the profile's branch and remote may be handed to git, otherwise the refusal.
    QCoro::Task<std::optional<GitResult>> _refuseUnsafe(Profile profile) const;
    // On a repository without commits, takes over the remote branch's history and keeps every local file.
    QCoro::Task<> _joinRemoteBranch(QString branch) const;
    QCoro::Task<bool> _rebaseInProgress() const;
    void _ensureGitignore() const;

    QString _rootPath;
};
