// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devtools/fault_injector.h"
#include "http/api_message.h"
#include "http/caller.h"
#include "http/request_admission.h"
#include "realtime/realtime_hub.h"

#include <QAbstractHttpServer>
#include <optional>
#include <vector>

// The HTTP front: refuses oversized and keyless requests before their bodies are read, builds
// each request, applies the injected faults and the gateway's project-key check, hands the
// request to the service that serves its path, and upgrades the realtime path to a websocket.
// A service that throws is answered with 500; the server goes on.
class DevHttpServer : public QAbstractHttpServer {
public:
    DevHttpServer(const CallerResolver& callers, FaultInjector& faults, RealtimeHub& hub);

    void addService(ApiService& service);
    // Listens behind the request guard; the port, or 0 when the address cannot be had.
    quint16 serve(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static ApiRequest apiRequestOf(const QHttpServerRequest& request);
    void respond(const QHttpServerRequest& request, QTcpSocket* socket);
    bool acceptUpgrade(const ApiRequest& request);
    ApiResponse answer(const ApiRequest& request);
    std::optional<ApiResponse> gatewayRejection(const ApiRequest& request) const;
    static void write(QHttpServerResponder& responder, const ApiResponse& response);

    const CallerResolver& _callers;
    RequestAdmission _admission;
    FaultInjector& _faults;
    RealtimeHub& _hub;
    std::vector<ApiService*> _services;
    std::optional<ApiResponse> _refusedUpgrade;
};
