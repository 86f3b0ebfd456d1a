// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/api_message.h"

#include <QList>
#include <QString>
#include <optional>

// Faults that tests switch on: failing the next requests of a path, answers lost after the
// request was carried out, and slow replies.
class FaultInjector {
public:
    struct Failure {
        QString pathPrefix;
        QString method; // empty: any method
        int status = 500;
        int remaining = 1;
    };
    struct Delay {
        QString pathPrefix;
        int milliseconds = 0;
        int remaining = -1; // -1: every matching request until reset
    };

    // A request that is carried out, and whose answer is then lost: the connection closes instead.
    struct Drop {
        QString pathPrefix;
        QString method; // empty: any method
        int remaining = 1;
    };

    void addFailure(const Failure& failure);
    void addDrop(const Drop& drop);
    void addDelay(const Delay& delay);
    void reset();

    // The injected answer for this request, if a failure is armed for it; spends one.
    std::optional<ApiResponse> takeFailure(const ApiRequest& request);
    // Whether this request's answer is to be lost; spends one.
    bool takeDrop(const ApiRequest& request);
    // How long to hold this request's answer back; spends one use of a counted delay.
    int takeDelay(const ApiRequest& request);

private:
    QList<Failure> _failures;
    QList<Drop> _drops;
    QList<Delay> _delays;
};
