// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/clock.h"

Clock::Clock(QObject* parent) : QObject(parent)
{
    connect(&_timer, &QTimer::timeout, this, &Clock::ticked);
    _timer.start(tickMs);
}

void Clock::holdAt(const QDateTime& time)
{
    _timer.stop();
    _held = Timestamp::fromMillis(time.toMSecsSinceEpoch());
    emit ticked();
}

void Clock::release()
{
    _held.reset();
    _timer.start(tickMs);
    emit ticked();
}

QDateTime Clock::nowForQml() const { return QDateTime::fromMSecsSinceEpoch(now().millis(), Qt::UTC); }
