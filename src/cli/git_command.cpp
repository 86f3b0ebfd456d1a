// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-cli git: the settings screen's four git operations, for terminals and scheduled jobs.
#include "cli_command.h"

#include "services/git_sync.h"
#include "services/profile_store.h"
#include "util/files.h"
#include "util/timestamp.h"

#include <QCoroTask>

namespace {

// Maps the operation word to one GitSync call. Only commit takes no profile, and it names its
// snapshot with the current timestamp. Any other word is a UsageError, which main turns into usage
// help and exit code 2.
QCoro::Task<GitResult> runOperation(const GitSync& git, const QString& operation, const Profile& profile)
{
    if (operation == u"init")
        return git.init(profile);
    if (operation == u"commit")
        return git.commitAll(QStringLiteral("ombrel: snapshot ") + Timestamp::now().toString());
    if (operation == u"pull")
        return git.pull(profile);
    if (operation == u"push")
        return git.push(profile);
    throw UsageError{QStringLiteral("Okänd git-åtgärd: %1").arg(operation)};
}

// "git remote" prints the remote the settings screen set; "git remote URL" sets it, as saving the
// settings screen does, for the next git init, pull and push.
int remoteCommand(CliContext& c, ProfileStore& profiles, const QStringList& args)
{
    // The arguments here come without the word "remote". None prints the setting, one sets it, and
    // more are refused.
    if (args.size() > 1)
        throw UsageError{QStringLiteral("git remote tar högst en adress")};
    if (args.isEmpty()) {
        const QString remote = profiles.profile().gitRemoteUrl.value_or(QString());
        if (remote.isEmpty()) {
            c.err << "ombrel-cli: ingen git-remote är inställd\n";
            return 1;
        }
        c.out << remote << '\n';
        return 0;
    }
    const QString remote = args.first().trimmed();
    if (remote.startsWith(u'-'))
        throw UsageError{QStringLiteral("Remote-adressen får inte börja med \"-\"")};
    // Only the remote is put into the changes, which are applied to the loaded profile and then
    // saved.
    Profile::Changes changes;
    changes.gitRemoteUrl = remote;
    profiles.save(profiles.profile().copyWith(changes));
    return 0;
}

int gitCommand(CliContext& c, const QStringList& args)
{
    if (args.isEmpty())
        throw UsageError{QStringLiteral("git behöver en av init, commit, pull, push, remote")};
    // With no --data-dir the default data folder is used. The folder is made before the profile
    // store loads from it.
    const QString root = c.dataDir.isEmpty() ? files::defaultDataDir() : c.dataDir;
    files::makeFolder(root);
    ProfileStore profiles(Profile::empty(), root);
    profiles.load();
    // remote is dispatched before the argument-count check, because it alone may take one more
    // argument.
    if (args.first() == u"remote")
        return remoteCommand(c, profiles, args.mid(1));
    if (args.size() != 1)
        throw UsageError{QStringLiteral("git %1 tar inga fler argument").arg(args.first())};
    const GitSync git(root);
    // QCoro::waitFor blocks this command until the git operation's task finishes.
    const GitResult result = QCoro::waitFor(runOperation(git, args.first(), profiles.profile()));
    // A success message goes to stdout and a failure's to stderr. An empty message prints nothing,
    // yet the exit code still tells 0 from 1.
    QTextStream& stream = result.ok() ? c.out : c.err;
    if (!result.message().isEmpty())
        stream << result.message() << '\n';
    return result.ok() ? 0 : 1;
}

} // namespace

QList<CliCommand> gitCommands()
{
    // Both entries are named "git" and run gitCommand, so main's first-match lookup takes the
    // first for every git subcommand. The second only adds a usage line to --help.
    return {{QStringLiteral("git"), QStringLiteral("git init|commit|pull|push"),
             QStringLiteral("git-synk av datamappen: skapa, spara en version, hämta, skicka"), gitCommand},
            {QStringLiteral("git"), QStringLiteral("git remote [URL]"),
             QStringLiteral("visar eller ställer in git-remoten, som inställningarna gör"), gitCommand}};
}
