// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile_store.h"

#include "util/errors.h"
#include "util/files.h"
#include "util/text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns the file's bytes into a profile. Bytes that are not UTF-8, or text that is not a JSON
// object, throw OmbrelError; text of nothing but white space gives the empty profile.
Profile decode(const QByteArray& bytes)
{
    const std::optional<QString> text = files::decodeUtf8(bytes);
    if (!text)
        throw OmbrelError(QStringLiteral("profile.json är inte UTF-8"));
    // Only white space counts as an empty file, not a damaged one, so it is answered before the
    // JSON parser would reject it.
    if (text::trimmed(*text).isEmpty())
        return Profile::empty();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw OmbrelError(QStringLiteral("profile.json är inget JSON-objekt"));
    return Profile::fromJson(document.object());
}

} // namespace

ProfileStore::ProfileStore(Profile initial, QString rootDir) : _profile(std::move(initial)), _rootDir(std::move(rootDir)) {}

QString ProfileStore::_resolveDir() const { return _rootDir.isEmpty() ? files::defaultDataDir() : _rootDir; }

// The path is worked out at the first load or save and kept in _file, so later calls never resolve
// the folder again.
const QString& ProfileStore::_ensureFile()
{
    if (_file.isEmpty())
        _file = QDir(_resolveDir()).absoluteFilePath(QStringLiteral("profile.json"));
    return _file;
}

void ProfileStore::load()
{
    // This runs outside the try: if the system names no data folder, the OmbrelError from
    // defaultDataDir reaches the caller.
    const QString& file = _ensureFile();
    if (!QFileInfo::exists(file)) {
        _profile = Profile::empty();
        return;
    }
    try {
        _profile = decode(files::read(file));
    } catch (const OmbrelError&) {
        // Text that is not UTF-8, unparsable JSON and read failures from files::read all end here
        // as the empty profile.
        _profile = Profile::empty();
    }
}

void ProfileStore::save(const Profile& profile)
{
    // The profile is made current before the write, so it stays current even when writeAtomically
    // throws.
    _profile = profile;
    files::writeAtomically(_ensureFile(), profile.toJsonText());
}
