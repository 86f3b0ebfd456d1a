#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class AppTheme;
class SystemAppearance;
struct Services;

// The application's real services over a temporary data folder, and the note set-up the dashboard
// tests need. QML reaches it as `fixture`.
class DashboardFixture : public QObject {
    Q_OBJECT
public:
    DashboardFixture();
    ~DashboardFixture() override;

    Services& services() { return *_services; }
    AppTheme& theme() { return *_theme; }

    // Deletes every note and clears the dashboard's filters.
    Q_INVOKABLE void clear();
    // A note from { title, body, tags, favorite, trashed, attachments }; gives its id. Each new note
    // stands first.
    Q_INVOKABLE QString addNote(const QVariantMap& fields);
    Q_INVOKABLE bool exists(const QString& id) const;
    Q_INVOKABLE bool isFavorite(const QString& id) const;
    Q_INVOKABLE bool isTrashed(const QString& id) const;
    // A small PNG in the attachments folder; gives the note's link to it.
    Q_INVOKABLE QString writeImage(const QString& name) const;
    Q_INVOKABLE QUrl attachmentUrl(const QString& name) const;

private:
    QTemporaryDir _dir;
    std::unique_ptr<Services> _services;
    std::unique_ptr<SystemAppearance> _appearance;
    std::unique_ptr<AppTheme> _theme;
};
