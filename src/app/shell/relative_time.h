// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The relative times of the screens as QML reads them. Both take the current time as an argument,
// so a binding that passes AppState.clock.now follows the clock:
//   text: RelativeTime.cardAge(modifiedAt, AppState.clock.now)
class RelativeTime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // A card's age: "just nu", "5m", "3h", "2d", "4mån", "1å".
    Q_INVOKABLE QString cardAge(const QDateTime& modifiedAt, const QDateTime& now) const;
    // The editor's saved label: "sparat just nu", "sparat 5m sedan" …
    Q_INVOKABLE QString savedLabel(const QDateTime& savedAt, const QDateTime& now) const;
};
