// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "note_document.h"

#include "util/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace {

QJsonValue timeValue(const std::optional<Timestamp>& time)
{
    return time ? QJsonValue(time->toString()) : QJsonValue(QJsonValue::Null);
}

[[noreturn]] void wrongKind(const char* key)
{
    throw OmbrelError(QStringLiteral("Anteckningsdokumentets \"%1\" har fel sorts värde").arg(QLatin1String(key)));
}

bool present(const QJsonValue& v) { return !v.isUndefined() && !v.isNull(); }

QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Null: return QStringLiteral("null");
    default: return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
}

std::optional<QString> textValue(const QJsonObject& doc, const char* key)
{
    const QJsonValue v = doc.value(QLatin1String(key));
    if (!present(v))
        return std::nullopt;
    if (!v.isString())
        wrongKind(key);
    return v.toString();
}

bool flag(const QJsonObject& doc, const char* key)
{
    const QJsonValue v = doc.value(QLatin1String(key));
    if (!present(v))
        return false;
    if (!v.isBool())
        wrongKind(key);
    return v.toBool();
}

QStringList textList(const QJsonObject& doc, const char* key)
{
    const QJsonValue v = doc.value(QLatin1String(key));
    if (!present(v))
        return {};
    if (!v.isArray())
        wrongKind(key);
    QStringList items;
    for (const QJsonValue& element : v.toArray())
        items.append(textOf(element));
    return items;
}

} // namespace

namespace note_document {

std::optional<Timestamp> parseDate(const QJsonValue& value)
{
    return present(value) ? Timestamp::parse(textOf(value)) : std::nullopt;
}

QString attachmentFileName(const QString& link)
{
    const qsizetype separator = std::max(link.lastIndexOf(u'/'), link.lastIndexOf(u'\\'));
    return link.mid(separator + 1);
}

QString attachmentObjectPath(const QString& userId, const QString& fileName) { return userId + u'/' + fileName; }

QStringList syncedAttachments(const Note& note)
{
    QStringList names;
    names.reserve(note.attachments.size());
    for (const QString& link : note.attachments)
        names.append(attachmentFileName(link));
    return names;
}

QSet<QString> readSyncedAttachments(const QJsonValue& value)
{
    QSet<QString> names;
    for (const QJsonValue& element : value.toArray())
        names.insert(textOf(element));
    return names;
}

OrderedJsonObject toSyncJson(const Note& note)
{
    OrderedJsonObject doc;
    doc.insert(QStringLiteral("id"), note.id)
        .insert(QStringLiteral("title"), note.title)
        .insert(QStringLiteral("tags"), QJsonArray::fromStringList(note.tags))
        .insert(QStringLiteral("attachments"), QJsonArray::fromStringList(note.attachments))
        .insert(QStringLiteral("favorite"), note.favorite)
        .insert(QStringLiteral("trashed"), note.trashed)
        .insert(QStringLiteral("trashedAt"), timeValue(note.trashedAt))
        .insert(QStringLiteral("createdAt"), note.createdAt.toString())
        .insert(QStringLiteral("modifiedAt"), note.modifiedAt.toString())
        .insert(QStringLiteral("body"), note.body());
    if (!note.conflictOf.isEmpty())
        doc.insert(QStringLiteral("conflictOf"), note.conflictOf);
    return doc;
}

Note fromSyncJson(const QJsonObject& document)
{
    Note note;
    const std::optional<QString> id = textValue(document, "id");
    if (!id)
        throw OmbrelError(QStringLiteral("Anteckningsdokumentet saknar \"id\""));
    note.id = *id;
    note.title = textValue(document, "title").value_or(QStringLiteral("Untitled"));
    note.tags = textList(document, "tags");
    note.attachments = textList(document, "attachments");
    note.favorite = flag(document, "favorite");
    note.trashed = flag(document, "trashed");
    note.trashedAt = parseDate(document.value(QStringLiteral("trashedAt")));
    const Timestamp now = Timestamp::now();
    note.createdAt = parseDate(document.value(QStringLiteral("createdAt"))).value_or(now);
    note.modifiedAt = parseDate(document.value(QStringLiteral("modifiedAt"))).value_or(now);
    note.setBody(textValue(document, "body").value_or(QString()));
    note.conflictOf = textValue(document, "conflictOf").value_or(QString());
    return note;
}

} // namespace note_document
