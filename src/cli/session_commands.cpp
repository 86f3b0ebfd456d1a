// ombrel-cli login, logout and whoami: the cloud sign-in from a terminal. The CLI keeps its own
// session (its own credential-store entry, or the file given with --session-file), apart from the
// application's, because a refresh token works only once.
#include "cli_backend.h"
#include "cli_command.h"

#include "blocking_wait.h"
#include "util/errors.h"

#include <QCommandLineParser>
#include <QFile>
#include <QCoroTask>

#include <unistd.h>

namespace {

QString readCode(CliContext& c, const QString& email)
{
    if (isatty(STDIN_FILENO)) {
        c.err << "En kod har skickats till " << email << ". Skriv koden: ";
        c.err.flush();
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw OmbrelError(QStringLiteral("Kan inte läsa standard in"));
    const QString code = QString::fromUtf8(in.readLine()).trimmed();
    if (code.isEmpty())
        throw OmbrelError(QStringLiteral("Ingen kod angavs"));
    return code;
}

int login(CliContext& c, const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("code"), QStringLiteral("code"), QStringLiteral("code")));
    if (!parser.parse(QStringList{QStringLiteral("login")} + args))
        throw UsageError{parser.errorText()};
    if (parser.positionalArguments().size() != 1)
        throw UsageError{QStringLiteral("login behöver en e-postadress")};
    const QString email = AuthService::normalisedEmail(parser.positionalArguments().first());
    CliBackend backend(c);
    QString code = parser.value(QStringLiteral("code"));
    if (!parser.isSet(QStringLiteral("code"))) {
        blockingWait(backend.auth.requestOtp(email));
        code = readCode(c, email);
    }
    blockingWait(backend.auth.verifyOtp(email, code));
    c.out << "Inloggad som " << backend.auth.email().value_or(email) << '\n';
    if (!backend.client.auth().sessionPersisted())
        c.err << "Inloggningen kunde inte sparas: ingen nyckelring finns. Använd --session-file FIL.\n";
    return 0;
}

int logout(CliContext& c, const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("logout tar inga argument")};
    CliBackend backend(c);
    blockingWait(backend.auth.signOut());
    return 0;
}

int whoami(CliContext& c, const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("whoami tar inga argument")};
    CliBackend backend(c);
    const std::optional<BackendUser> user = backend.auth.user();
    if (!user) {
        c.err << "ombrel-cli: inte inloggad\n";
        return 1;
    }
    c.out << user->email.value_or(QString()) << '\t' << user->id << '\n';
    return 0;
}

} // namespace

QList<CliCommand> sessionCommands()
{
    return {{QStringLiteral("login"), QStringLiteral("login EPOST [--code KOD]"),
             QStringLiteral("molninloggning; utan --code läses koden som en rad från standard in"), login},
            {QStringLiteral("logout"), QStringLiteral("logout"), QStringLiteral("loggar ut den här sessionen"), logout},
            {QStringLiteral("whoami"), QStringLiteral("whoami"), QStringLiteral("e-post<TAB>användar-id; slutkod 1 när utloggad"),
             whoami}};
}
