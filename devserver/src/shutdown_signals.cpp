#include "shutdown_signals.h"

#include <QCoreApplication>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent)
{
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    _notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(_notifier.get(), &QSocketNotifier::activated, this, [] {
        char signal = 0;
        if (read(signalPipe[1], &signal, 1) == 1)
            QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = &ShutdownSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void ShutdownSignals::onSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const auto written = write(signalPipe[0], &byte, 1);
}
