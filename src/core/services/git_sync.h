// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/profile.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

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

// How long one git command may take: a command that runs past `overall`, or prints nothing for
// `silence`, is stopped. The defaults leave room for a large push over a slow line.
struct GitLimits {
    std::chrono::milliseconds overall = std::chrono::minutes(10);
    std::chrono::milliseconds silence = std::chrono::minutes(2);
};

// A stateless driver of the `git` program over the data folder. Every operation starts fresh git
// processes with the data folder as working directory and completes on the event loop; none of
// them throws except init when ".gitignore" cannot be written. Each task holds its own copy of the
// folder and the limits, so the driver may be gone before its tasks finish.
class GitSync {
public:
    explicit GitSync(QString rootPath, GitLimits limits = {}) : _rootPath(std::move(rootPath)), _limits(limits) {}

    const QString& rootPath() const { return _rootPath; }

    // True when `git --version` runs and succeeds.
    QCoro::Task<bool> gitAvailable() const;
    // True when the data folder holds a ".git" folder.
    bool isRepo() const;

    // Creates the repository when needed and applies the profile's branch, author and remote.
    QCoro::Task<GitResult> init(Profile profile) const;
    // Stages everything and commits it, unless nothing changed.
    QCoro::Task<GitResult> commitAll(QString message) const;
    // Rebases onto the remote branch. A pull that cannot finish cleanly, in the rebase or in putting
    // back this device's uncommitted changes, leaves the data folder as it was.
    QCoro::Task<GitResult> pull(Profile profile) const;
    QCoro::Task<GitResult> push(Profile profile) const;

private:
    QString _rootPath;
    GitLimits _limits;
};
