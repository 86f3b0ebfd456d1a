// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/errors.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The one route by which an operation started from a screen tells the user why it failed. Each
// operation names what failed in Swedish ("Anteckningen kunde inte sparas") and hands over the
// error; `reported` carries the whole sentence to the main window, which shows it through
// `Messages` (Main.qml). The application state owns the one instance, as `AppState.failures`.
class FailureReport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application state owns the failure report; reach it as AppState.failures")
public:
    using QObject::QObject;

    void report(const QString& what, const OmbrelError& error);

signals:
    void reported(const QString& text);
};
