// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/termination_signals.h"

#include "util/errors.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read on the event loop.
int pipeEnds[2] = {-1, -1};
constexpr int handled[] = {SIGTERM, SIGINT};

void onSignal(int signal)
{
    // The write may change errno, and the interrupted code may still be reading it.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // A failed write is ignored; a signal handler has no way to react to it.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Blocking calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) != 0)
        throw OmbrelError(
            QStringLiteral("Kan inte ta emot signal %1: %2").arg(signal).arg(QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // The pair exists before any handler is installed, so the handler never writes to -1;
    // SOCK_CLOEXEC keeps both ends out of child processes.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        throw OmbrelError(
            QStringLiteral("Kan inte skapa signalens uttagspar: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    _notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationSignals::_read);
    for (const int signal : handled)
        setHandler(signal, onSignal);
}

TerminationSignals::~TerminationSignals()
{
    // The default handling returns before the ends are closed, so a late signal cannot write to a
    // closed descriptor.
    for (const int signal : handled)
        ::signal(signal, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::_read()
{
    char byte = 0;
    // The byte is the signal number, for example 15 for SIGTERM on Linux.
    if (::read(pipeEnds[1], &byte, 1) == 1)
        emit received(static_cast<unsigned char>(byte));
}
