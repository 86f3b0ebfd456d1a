#pragma once

#include "http/api_message.h"

#include <QList>
#include <QString>
#include <optional>

// Faults that tests switch on: failing the next requests of a path, and slow replies.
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

    void addFailure(const Failure& failure);
    void addDelay(const Delay& delay);
    void reset();

    // The injected answer for this request, if a failure is armed for it; spends one.
    std::optional<ApiResponse> takeFailure(const ApiRequest& request);
    // How long to hold this request's answer back; spends one use of a counted delay.
    int takeDelay(const ApiRequest& request);

private:
    QList<Failure> _failures;
    QList<Delay> _delays;
};
