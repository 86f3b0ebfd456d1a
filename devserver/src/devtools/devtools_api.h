// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/auth_settings.h"
#include "auth/otp_mailbox.h"
#include "devtools/fault_injector.h"
#include "http/api_message.h"
#include "realtime/realtime_hub.h"

// The devserver's own endpoints under /devserver/v1, answered on loopback only: the mailbox
// of one-time codes, fault injection and the auth lifetimes.
class DevToolsApi : public ApiService {
public:
    DevToolsApi(OtpMailbox& mailbox, FaultInjector& faults, RealtimeHub& hub, AuthSettings& settings);

    bool serves(const QString& path) const override;
    ApiResponse handle(const ApiRequest& request) override;

private:
    ApiResponse latestCode(const ApiRequest& request) const;
    ApiResponse addFailure(const QJsonObject& body);
    ApiResponse addDrop(const QJsonObject& body);
    ApiResponse addDelay(const QJsonObject& body);
    ApiResponse changeSettings(const QJsonObject& body);

    OtpMailbox& _mailbox;
    FaultInjector& _faults;
    RealtimeHub& _hub;
    AuthSettings& _settings;
};
