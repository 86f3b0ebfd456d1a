// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/note.h"
#include "util/ordered_json.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <optional>

// The JSON document form of a note, as it travels to the backend: ten keys in a fixed order,
// times in the program's timestamp form, no file path; a conflict copy adds "conflictOf" last.
namespace note_document {

OrderedJsonObject toSyncJson(const Note& note);

// Throws OmbrelError when "id" is missing or a value has the wrong kind; unreadable times fall back.
Note fromSyncJson(const QJsonObject& document);

// A time of the document: none for a missing or null value; otherwise the value's text form read
// as ISO 8601 and converted to UTC, none when it does not parse.
std::optional<Timestamp> parseDate(const QJsonValue& value);

// The image's file name: the link's last segment, which is also the name in the attachments folder.
QString attachmentFileName(const QString& link);
// Where the image is kept in the storage bucket: the user's folder, then the file name.
QString attachmentObjectPath(const QString& userId, const QString& fileName);
inline const QString attachmentsBucket = QStringLiteral("attachments");

// The row's synced_attachments: the file name of every image link, in order.
QStringList syncedAttachments(const Note& note);
// A stored synced_attachments read back: the text form of each element of an array; any other
// value gives the empty set.
QSet<QString> readSyncedAttachments(const QJsonValue& value);

} // namespace note_document
