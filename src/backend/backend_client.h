// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_client.h"
#include "backend_config.h"
#include "http_transport.h"
#include "realtime_client.h"
#include "storage_client.h"
#include "table_client.h"

#include <memory>

// The one client of the backend for a whole run: sign-in and session, tables, storage and the
// realtime connection, all against one address and key. The realtime connection follows the
// session: channels join with the current access token, and refreshed tokens are passed on.
class BackendClient {
public:
    BackendClient(BackendConfig config, std::unique_ptr<SessionStore> store,
                  std::chrono::milliseconds timeout = HttpTransport::defaultTimeout);
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // The session store of the application (or of ombrel-cli) for this backend: the credential store.
    static std::unique_ptr<SessionStore> keychainStore(const QString& service, const BackendConfig& config);

    const BackendConfig& config() const { return _transport.config(); }
    AuthClient& auth() { return *_auth; }
    TableClient& tables() { return _tables; }
    StorageClient& storage() { return _storage; }
    RealtimeClient& realtime() { return *_realtime; }

private:
    HttpTransport _transport;
    std::unique_ptr<AuthClient> _auth;
    TableClient _tables;
    StorageClient _storage;
    std::unique_ptr<RealtimeClient> _realtime;
};
