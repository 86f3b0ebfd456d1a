// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class AppState;
Q_MOC_INCLUDE("shell/app_state.h")

// "Exportera som HTML…": writes a note as one standalone HTML file (markdown/note_export.h), by
// the reading view's rules; remote images stay links only when the device shows them.
class NoteHtmlExport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool remoteImages MEMBER _remoteImages NOTIFY remoteImagesChanged)
public:
    using QObject::QObject;

    AppState* state() const { return _state; }
    void setState(AppState* state);

    // A file in the user's documents folder named after the title, for the save dialog to offer.
    Q_INVOKABLE QUrl suggestedFile(const QString& title) const;
    // Writes the note with that id to the local file, whole or not at all; false when there is no
    // such note or the file cannot be written.
    Q_INVOKABLE bool write(const QString& noteId, const QUrl& file) const;

signals:
    void stateChanged();
    void remoteImagesChanged();

private:
    QPointer<AppState> _state;
    bool _remoteImages = false;
};
