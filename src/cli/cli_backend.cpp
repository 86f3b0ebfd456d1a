// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_backend.h"

#include "blocking_wait.h"

namespace {

// A non-empty --session-file path means the session lives in that file. Otherwise it goes to the
// credential store under the CLI's own service entry.
std::unique_ptr<SessionStore> storeFor(const CliContext& context, const BackendConfig& config)
{
    if (!context.sessionFile.isEmpty())
        return std::make_unique<FileSessionStore>(context.sessionFile);
    return BackendClient::keychainStore(KeychainSessionStore::cliService, config);
}

} // namespace

CliBackend::CliBackend(const CliContext& context)
    : config(BackendConfig::fromBuildAndEnvironment()), client(config, storeFor(context, config)), auth(client.auth())
{
    QTextStream& err = context.err;
    // The handler is connected before restore() runs, so a session that the backend refuses during
    // restore is already reported on stderr.
    QObject::connect(&auth, &AuthService::sessionEnded, &auth,
                     [&err](const QString& reason) { err << "ombrel-cli: " << reason << " (ombrel-cli login)" << Qt::endl; });
    blockingWait(client.auth().restore());
}
