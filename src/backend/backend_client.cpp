// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_client.h"

BackendClient::BackendClient(BackendConfig config, std::unique_ptr<SessionStore> store, std::chrono::milliseconds timeout)
    : _transport(std::move(config), timeout), _auth(std::make_unique<AuthClient>(_transport, std::move(store))),
      _tables(_transport, *_auth), _storage(_transport, *_auth), _realtime(std::make_unique<RealtimeClient>(_transport.config()))
{
    QObject::connect(_auth.get(), &AuthClient::authEvent, _realtime.get(),
                     [this] { _realtime->setAccessToken(_auth->session() ? _auth->session()->accessToken : QString()); });
}

std::unique_ptr<SessionStore> BackendClient::keychainStore(const QString& service, const BackendConfig& config)
{
    return std::make_unique<KeychainSessionStore>(service, QStringLiteral("session@") + config.url.toString());
}
