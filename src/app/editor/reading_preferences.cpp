// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/reading_preferences.h"

namespace {

const QString remoteImagesKey = QStringLiteral("reading/showRemoteImages");
// The ids of the notes shown in the reading view: a list value, so that an id from another device
// never becomes a key (or a group) of the store.
const QString readingNotesKey = QStringLiteral("reading/notes");

} // namespace

ReadingPreferences::ReadingPreferences(QObject* parent)
    : QObject(parent),
      _settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ombrel"), QStringLiteral("Ombrel"))
{}

bool ReadingPreferences::showRemoteImages() const { return _settings.value(remoteImagesKey, false).toBool(); }

void ReadingPreferences::setShowRemoteImages(bool show)
{
    if (show == showRemoteImages())
        return;
    _settings.setValue(remoteImagesKey, show);
    emit showRemoteImagesChanged();
}

bool ReadingPreferences::isReading(const QString& noteId) const
{
    return !noteId.isEmpty() && _settings.value(readingNotesKey).toStringList().contains(noteId);
}

void ReadingPreferences::setReading(const QString& noteId, bool reading)
{
    if (noteId.isEmpty() || reading == isReading(noteId))
        return;
    QStringList notes = _settings.value(readingNotesKey).toStringList();
    if (reading)
        notes << noteId;
    else
        notes.removeAll(noteId);
    _settings.setValue(readingNotesKey, notes);
}
