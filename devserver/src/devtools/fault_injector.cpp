// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_injector.h"

#include <QJsonObject>

void FaultInjector::addFailure(const Failure& failure) { _failures.append(failure); }

void FaultInjector::addDrop(const Drop& drop) { _drops.append(drop); }

void FaultInjector::addDelay(const Delay& delay) { _delays.append(delay); }

void FaultInjector::reset()
{
    _failures.clear();
    _drops.clear();
    _delays.clear();
}

std::optional<ApiResponse> FaultInjector::takeFailure(const ApiRequest& request)
{
    for (auto failure = _failures.begin(); failure != _failures.end(); ++failure) {
        if (!request.path.startsWith(failure->pathPrefix) || (!failure->method.isEmpty() && failure->method != request.method))
            continue;
        const int status = failure->status;
        if (--failure->remaining <= 0)
            _failures.erase(failure);
        return ApiResponse::json(status,
                                 QJsonObject{{"statusCode", QString::number(status)},
                                             {"code", "injected_fault"},
                                             {"error", "injected_fault"},
                                             {"message", QStringLiteral("Injected failure %1").arg(status)}});
    }
    return std::nullopt;
}

bool FaultInjector::takeDrop(const ApiRequest& request)
{
    for (auto drop = _drops.begin(); drop != _drops.end(); ++drop) {
        if (!request.path.startsWith(drop->pathPrefix) || (!drop->method.isEmpty() && drop->method != request.method))
            continue;
        if (--drop->remaining <= 0)
            _drops.erase(drop);
        return true;
    }
    return false;
}

int FaultInjector::takeDelay(const ApiRequest& request)
{
    for (auto delay = _delays.begin(); delay != _delays.end(); ++delay) {
        if (!request.path.startsWith(delay->pathPrefix))
            continue;
        const int milliseconds = delay->milliseconds;
        if (delay->remaining > 0 && --delay->remaining == 0)
            _delays.erase(delay);
        return milliseconds;
    }
    return 0;
}
