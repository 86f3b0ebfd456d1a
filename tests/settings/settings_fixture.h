#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class AppTheme;
class SystemAppearance;
struct Services;

// The application's real services over a temporary data folder with 9 notes and 3 in the trash, a
// profile without git settings, and HOME and git's configuration pointed at the same temporary folder.
class SettingsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString rootDir READ rootDir CONSTANT)
public:
    SettingsFixture();
    ~SettingsFixture() override;

    QString rootDir() const;
    Services& services() { return *_services; }
    AppTheme& theme() { return *_theme; }

    // The profile as stored in profile.json.
    Q_INVOKABLE QVariantMap storedProfile() const;
    // Stores the empty profile again.
    Q_INVOKABLE void resetProfile();
    // A bare repository whose branch main holds one commit with one note from another device.
    Q_INVOKABLE QString makeRemoteWithNote(const QString& title);

private:
    QTemporaryDir _home;
    std::unique_ptr<Services> _services;
    std::unique_ptr<SystemAppearance> _appearance;
    std::unique_ptr<AppTheme> _theme;
};
