// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-cli login, logout and whoami: the cloud sign-in from a terminal. The CLI keeps its own
// session (its own credential-store entry, or the file given with --session-file), apart from the
// application's, because a refresh token works only once.
#include "cli_backend.h"
#include "cli_command.h"

#include "backend_error.h"
#include "blocking_wait.h"
#include "util/errors.h"

#include <QCommandLineParser>
#include <QFile>
#include <QCoroTask>

#include <unistd.h>

namespace {

const QString noCredentialStore
    = QStringLiteral("Inloggningen kan inte sparas: ingen nyckelring finns. Ange en fil för sessionen med --session-file FIL.");

// Ends the session that could not be kept, so that it does not stay valid on the server unused.
void signOutQuietly(CliBackend& backend)
{
    try {
        blockingWait(backend.auth.signOut());
    } catch (const BackendError&) {
        // Unused and unknown to anyone, it ends when it expires.
    }
}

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
    // Signed in for this run only, the next command would find nobody signed in.
    if (!blockingWait(backend.client.auth().storeAvailable()))
        throw OmbrelError(noCredentialStore);
    QString code = parser.value(QStringLiteral("code"));
    if (!parser.isSet(QStringLiteral("code"))) {
        blockingWait(backend.auth.requestOtp(email));
        code = readCode(c, email);
    }
    blockingWait(backend.auth.verifyOtp(email, code));
    if (!backend.client.auth().sessionPersisted()) {
        signOutQuietly(backend);
        throw OmbrelError(noCredentialStore);
    }
    c.out << "Inloggad som " << backend.auth.email().value_or(email) << '\n';
    return 0;
}

int logout(CliContext& c, const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("logout tar inga argument")};
    CliBackend backend(c);
    try {
        blockingWait(backend.auth.signOut());
    } catch (const BackendError& error) {
        // The session is gone here already; only the backend did not hear of it.
        c.err << "ombrel-cli: utloggad här, men servern kunde inte meddelas (" << error.message()
              << "); sessionen där gäller tills den går ut\n";
    }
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
