#pragma once

#include "devtools/fault_injector.h"
#include "http/api_message.h"
#include "http/caller.h"
#include "realtime/realtime_hub.h"

#include <QAbstractHttpServer>
#include <optional>
#include <vector>

// The HTTP front: builds each request, applies the injected faults and the gateway's
// project-key check, hands the request to the service that serves its path, and upgrades
// the realtime path to a websocket.
class DevHttpServer : public QAbstractHttpServer {
public:
    DevHttpServer(const CallerResolver& callers, FaultInjector& faults, RealtimeHub& hub);

    void addService(ApiService& service);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static ApiRequest apiRequestOf(const QHttpServerRequest& request);
    bool acceptUpgrade(const ApiRequest& request);
    ApiResponse answer(const ApiRequest& request);
    std::optional<ApiResponse> gatewayRejection(const ApiRequest& request) const;
    static void write(QHttpServerResponder& responder, const ApiResponse& response);

    const CallerResolver& _callers;
    FaultInjector& _faults;
    RealtimeHub& _hub;
    std::vector<ApiService*> _services;
    std::optional<ApiResponse> _refusedUpgrade;
};
