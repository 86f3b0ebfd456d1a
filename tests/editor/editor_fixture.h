#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class AppTheme;
class SystemAppearance;
struct Services;

// The application's real services over a temporary data folder, with helpers for the editor tests:
// notes made and read back from disk, image files to pick or drop, and a count of the repository's
// announcements (one per write).
class EditorFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(int writes READ writes NOTIFY writesChanged)
public:
    EditorFixture();
    ~EditorFixture() override;

    Services& services() { return *_services; }
    AppTheme& theme() { return *_theme; }
    int writes() const { return _writes; }

    // A new note with that title, body and tags; returns its id.
    Q_INVOKABLE QString makeNote(const QString& title, const QString& body, const QStringList& tags = {});
    // The note as its file holds it: id, title, body, tags, attachments, favorite, trashed and the
    // file's name; empty when no file carries that id.
    Q_INVOKABLE QVariantMap stored(const QString& id) const;
    // A small PNG (or any file) under the given name in a folder outside the data folder.
    Q_INVOKABLE QUrl makeImage(const QString& fileName, const QString& colour = QStringLiteral("red")) const;
    Q_INVOKABLE QUrl makeFile(const QString& fileName, const QByteArray& bytes) const;
    Q_INVOKABLE bool deleteAttachment(const QString& link) const;
    Q_INVOKABLE int attachmentFileCount() const;

signals:
    void writesChanged();

private:
    QString _notesDir() const;

    QTemporaryDir _dir;
    std::unique_ptr<Services> _services;
    std::unique_ptr<SystemAppearance> _appearance;
    std::unique_ptr<AppTheme> _theme;
    int _writes = 0;
};
