// ombrel-cli git: the settings screen's four git operations, for terminals and scheduled jobs.
#include "cli_command.h"

#include "services/git_sync.h"
#include "services/profile_store.h"
#include "util/files.h"
#include "util/timestamp.h"

#include <QCoroTask>

namespace {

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

int gitCommand(CliContext& c, const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("git behöver en av init, commit, pull, push")};
    const QString root = c.dataDir.isEmpty() ? files::defaultDataDir() : c.dataDir;
    files::makeFolder(root);
    ProfileStore profiles(Profile::empty(), root);
    profiles.load();
    const GitSync git(root);
    const GitResult result = QCoro::waitFor(runOperation(git, args.first(), profiles.profile()));
    QTextStream& stream = result.ok() ? c.out : c.err;
    if (!result.message().isEmpty())
        stream << result.message() << '\n';
    return result.ok() ? 0 : 1;
}

} // namespace

QList<CliCommand> gitCommands() { return {{QStringLiteral("git"), QStringLiteral("git init|commit|pull|push"), gitCommand}}; }
