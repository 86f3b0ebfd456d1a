// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns SIGTERM and SIGINT (a logout, Ctrl+C in a terminal) into the signal `received` on the event
// loop, so a program can end as it does when it is asked to in its own way: the application closes
// its window, `ombrel-cli sync --watch` leaves the channel, the devserver stops its database. The handler itself only
// writes one byte into a socket pair, which is safe in a signal handler; a socket notifier reads it
// on the loop. One instance at a time; the default handling comes back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Throws OmbrelError when the socket pair or the handlers cannot be set up.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signal);

private:
    void _read();

    QSocketNotifier* _notifier = nullptr;
};
