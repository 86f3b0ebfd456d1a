// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A JSON object that keeps its keys in the order they were added (QJsonObject sorts them), for
// the files and documents whose key order is fixed.
class OrderedJsonObject {
public:
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    // Compact: no spaces, no line breaks.
    QByteArray toJson() const;

private:
    QList<std::pair<QString, QJsonValue>> _members;
};
