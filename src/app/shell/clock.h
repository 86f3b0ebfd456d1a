// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/timestamp.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>

#include <optional>

// The time that the relative times on screen (a card's "5m", the editor's "sparat 2h sedan") are
// measured against, with one timer for all of them: `now` announces a change every tickMs, so every
// binding that reads it is computed anew and nothing else is. holdAt stops it at a given moment, so a
// test can move time on without waiting; release follows the system clock again.
class Clock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the clock")
    Q_PROPERTY(QDateTime now READ nowForQml NOTIFY ticked)
public:
    static constexpr int tickMs = 10'000;

    explicit Clock(QObject* parent = nullptr);

    Timestamp now() const { return _held.value_or(Timestamp::now()); }

    Q_INVOKABLE void holdAt(const QDateTime& time);
    Q_INVOKABLE void release();

signals:
    void ticked();

private:
    QDateTime nowForQml() const;

    QTimer _timer;
    std::optional<Timestamp> _held;
};
