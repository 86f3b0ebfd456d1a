// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli_command.h"

#include "auth_service.h"
#include "backend_client.h"

// The backend client of one command, with the CLI's own session restored: the file given with
// --session-file, or the credential store. A session that the backend refuses to refresh, then or
// later, is said to have ended on stderr. Throws OmbrelError when the address is unusable or the
// store refuses.
class CliBackend {
public:
    explicit CliBackend(const CliContext& context);

    BackendConfig config;
    BackendClient client;
    AuthService auth;
};
