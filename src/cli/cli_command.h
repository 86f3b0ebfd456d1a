// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

class NotesRepo;

// What every subcommand of ombrel-cli is given: the data folder, the two output streams and the
// session file chosen with --session-file (empty: the credential store).
struct CliContext {
    QString dataDir;
    QTextStream& out;
    QTextStream& err;
    QString sessionFile;

    // The data folder's notes, opened at the first call and kept until the program ends, so that
    // transfers a command starts on them (cloud sync) can end after the command.
    NotesRepo& notes();
    // The data folder's notes folder, made as notes() makes it, for a command that only reads
    // the note files and prints (list, search, tags).
    QString notesFolder();
    // Called once, right after the notes are opened and before the command changes them.
    std::function<void(NotesRepo&)> onNotesOpened;
    // Held by notes(); none until then.
    std::shared_ptr<NotesRepo> openedNotes;
};

// One subcommand: its name, a one-line usage text, what it does in one line (for --help) and the
// code that runs it. `run` gets the arguments after the name and returns the process exit code;
// errors may also be thrown as OmbrelError or UsageError. A command that changes notes is synced
// with the backend around its run.
struct CliCommand {
    QString name;
    QString usage;
    QString summary;
    std::function<int(CliContext&, const QStringList&)> run;
    bool changesNotes = false;
};

// A command line that does not fit the command's usage.
struct UsageError {
    QString message;
};

QList<CliCommand> noteCommands();
QList<CliCommand> gitCommands();
QList<CliCommand> sessionCommands();
QList<CliCommand> syncCommands();

// Runs the command; when it changes notes and a session exists, the data folder is first brought
// up to date with the backend and the command's pushes end before this returns.
int runCommand(const CliCommand& command, CliContext& context, const QStringList& args);
