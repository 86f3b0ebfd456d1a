// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "agreed_state.h"

#include "models/note_document.h"
#include "util/errors.h"
#include "util/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr int formatVersion = 1;

// Base64 of the SHA-1, so each hash is kept and compared as a 28-character Latin-1 string rather
// than raw bytes.
QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toBase64(); }

QJsonObject toJson(const AgreedNote& agreed)
{
    QJsonObject json{{"rev", double(agreed.revision)},
                     {"hash", QString::fromLatin1(agreed.hash)},
                     {"text", QString::fromLatin1(agreed.textHash)},
                     {"fav", agreed.favorite},
                     {"trash", agreed.trashed},
                     {"tags", QJsonArray::fromStringList(agreed.tags)}};
    // The "file" key is left out when there is no digest; agreedFrom then decodes an empty string,
    // so the empty digest comes back empty.
    if (!agreed.fileDigest.isEmpty())
        json.insert("file", QString::fromLatin1(agreed.fileDigest.toBase64()));
    return json;
}

// Missing keys fall back to zero, empty or false, so an entry lacking a field loads as a default
// rather than failing.
AgreedNote agreedFrom(const QJsonObject& json)
{
    AgreedNote agreed;
    agreed.revision = qint64(json.value("rev").toDouble());
    agreed.hash = json.value("hash").toString().toLatin1();
    agreed.textHash = json.value("text").toString().toLatin1();
    agreed.fileDigest = QByteArray::fromBase64(json.value("file").toString().toLatin1());
    agreed.favorite = json.value("fav").toBool();
    agreed.trashed = json.value("trash").toBool();
    for (const QJsonValue& tag : json.value("tags").toArray())
        agreed.tags.append(tag.toString());
    return agreed;
}

} // namespace

namespace note_fingerprint {

// The note as its file gives it back: a note from a row and the same note read from disk after
// it was written differ in small ways (the body's last line break, for one), which must not count
// as a change.
Note canonical(const Note& note) { return Note::fromFileString(note.toFileString(), note.filePath); }

QByteArray content(const Note& note) { return sha1(note_document::toSyncJson(canonical(note)).toJson()); }

QByteArray text(const Note& note)
{
    const Note stored = canonical(note);
    // The NUL between title and body keeps title "ab" with body "c" from hashing the same as title
    // "a" with body "bc".
    return sha1((stored.title + QChar(0) + stored.body()).toUtf8());
}

} // namespace note_fingerprint

AgreedNote AgreedNote::of(const Note& note, qint64 revision)
{
    // The fields follow AgreedNote's declaration order. The two hashes repeat content() and text()
    // on a single canonical copy, and must stay identical to them or changedHere would report
    // every note as changed. The digest comes from the note passed in, not from the canonical
    // copy.
    const Note stored = note_fingerprint::canonical(note);
    return {revision,
            sha1(note_document::toSyncJson(stored).toJson()),
            note.fileVersion.digest(),
            sha1((stored.title + QChar(0) + stored.body()).toUtf8()),
            stored.favorite,
            stored.trashed,
            stored.tags};
}

AgreedState::AgreedState(QString path) : _path(std::move(path)) {}

QString AgreedState::defaultPathFor(const QString& dataDir)
{
    // Cleaning the absolute path makes "notes", "./notes" and "notes/" name the same state file.
    const QString folder = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    // The first 20 hex digits of the SHA-1 of the folder path become the file name.
    const QByteArray name = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("ombrel-sync/%1.json").arg(QString::fromLatin1(name)));
}

// Starting from an empty state keeps nothing from an earlier load or agreement, so a missing file
// really does mean an empty state.
void AgreedState::load()
{
    *this = AgreedState(_path);
    if (!QFileInfo::exists(_path))
        return;
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(files::read(_path), &error).object();
    // Valid JSON that is not an object yields an empty object whose version reads as 0, so it is
    // rejected like a parse error.
    if (error.error != QJsonParseError::NoError || json.value("version").toInt() != formatVersion)
        throw OmbrelError(QStringLiteral("Sync-läget i %1 går inte att läsa").arg(_path));
    _account = json.value("account").toString();
    // Keys missing from a readable file leave their defaults: no account, cursor 0, no notes,
    // deletions or copies.
    _cursor = qint64(json.value("cursor").toDouble());
    const QJsonObject notes = json.value("notes").toObject();
    for (auto it = notes.begin(); it != notes.end(); ++it)
        _notes.insert(it.key(), agreedFrom(it.value().toObject()));
    const QJsonObject deletes = json.value("deletes").toObject();
    for (auto it = deletes.begin(); it != deletes.end(); ++it)
        _pendingDeletes.insert(it.key(), qint64(it.value().toDouble()));
    for (const QJsonValue& key : json.value("copies").toArray())
        _copies.insert(key.toString());
}

void AgreedState::save() const
{
    QJsonObject notes;
    for (auto it = _notes.cbegin(); it != _notes.cend(); ++it)
        notes.insert(it.key(), toJson(it.value()));
    QJsonObject deletes;
    for (auto it = _pendingDeletes.cbegin(); it != _pendingDeletes.cend(); ++it)
        deletes.insert(it.key(), double(it.value()));
    const QJsonObject json{
        {"version", formatVersion},  {"account", _account},
        {"cursor", double(_cursor)}, {"notes", notes},
        {"deletes", deletes},        {"copies", QJsonArray::fromStringList(QStringList(_copies.cbegin(), _copies.cend()))}};
    // The "ombrel-sync" folder may not exist yet on first save.
    files::makeFolder(QFileInfo(_path).absolutePath());
    files::writeAtomically(_path, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

void AgreedState::reset(const QString& account)
{
    *this = AgreedState(_path);
    _account = account;
}

std::optional<AgreedNote> AgreedState::note(const QString& id) const
{
    const auto it = _notes.constFind(id);
    if (it == _notes.cend())
        return std::nullopt;
    return *it;
}

// Never agreed counts as changed. A matching non-empty file digest returns early without hashing.
// An empty agreed digest skips that shortcut and falls back to comparing content hashes.
bool AgreedState::changedHere(const Note& note) const
{
    const auto it = _notes.constFind(note.id);
    if (it == _notes.cend())
        return true;
    if (!it->fileDigest.isEmpty() && it->fileDigest == note.fileVersion.digest())
        return false;
    return it->hash != note_fingerprint::content(note);
}
