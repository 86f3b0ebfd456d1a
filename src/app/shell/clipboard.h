// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQmlEngine>
#include <QObject>
#include <QString>

// The system clipboard's plain text, for QML: one singleton every screen shares.
//   Clipboard.setText(path)
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE QString text() const;
};
