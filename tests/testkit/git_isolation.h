// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points HOME, the XDG folders and git's configuration at an empty temporary folder for as long as
// the test program runs, so neither the user's git settings nor a missing git identity on the
// machine changes what the tests see, and git never asks for a password.
class GitIsolation {
public:
    GitIsolation();

    QString home() const { return _home.path(); }

private:
    QTemporaryDir _home;
};

struct GitOutput {
    int exitCode;
    QString stdOut;
};

// Runs the real git for setting up and inspecting repositories, outside the code under test.
GitOutput runGit(const QString& dir, const QStringList& arguments);
