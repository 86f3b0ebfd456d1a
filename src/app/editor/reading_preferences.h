// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSettings>
#include <QString>

// What this device remembers about reading notes, kept in the platform's settings store beside the
// window's place, never in the data folder (so another device or git never sees it): which notes
// open in the reading view, and whether remote images are shown.
//   ReadingPreferences.isReading(id), ReadingPreferences.setReading(id, true)
//   ReadingPreferences.showRemoteImages = true
class ReadingPreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "Visa externa bilder": http(s) images in notes are fetched and shown; off unless chosen.
    Q_PROPERTY(bool showRemoteImages READ showRemoteImages WRITE setShowRemoteImages NOTIFY showRemoteImagesChanged)
public:
    explicit ReadingPreferences(QObject* parent = nullptr);

    bool showRemoteImages() const;
    void setShowRemoteImages(bool show);

    // Whether the note was last shown in the reading view on this device.
    Q_INVOKABLE bool isReading(const QString& noteId) const;
    Q_INVOKABLE void setReading(const QString& noteId, bool reading);

signals:
    void showRemoteImagesChanged();

private:
    QSettings _settings;
};
