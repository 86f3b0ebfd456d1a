// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Wraps the value in a one-element array, since QJsonDocument writes only arrays and objects, then
// strips the brackets: the string a becomes ["a"], and mid(1, size - 2) leaves "a", quoted and
// escaped.
QByteArray compact(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    _members.append({key, value});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out = "{";
    for (const auto& [key, value] : _members) {
        // The opening brace is one byte, so a longer buffer means a member is already written and
        // needs a comma first.
        if (out.size() > 1)
            out += ',';
        out += compact(key) + ':' + compact(value);
    }
    return out + '}';
}
