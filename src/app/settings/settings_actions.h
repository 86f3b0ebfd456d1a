// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQmlEngine>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class AppState;
Q_MOC_INCLUDE("shell/app_state.h")
class GitResult;

// What the settings screen does with the profile and with git. Each screen creates its own, so a
// git operation that finishes after the screen has closed reaches nothing.
class SettingsActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString rootDir READ rootDir NOTIFY stateChanged)
    // A git operation of this screen is running.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using QObject::QObject;

    AppState* state() const { return _state; }
    void setState(AppState* state);
    QString rootDir() const;
    bool busy() const { return _running > 0; }

    // The text fields' first contents: the profile's values, and "main" for a profile without a branch.
    Q_INVOKABLE QVariantMap fieldsFromProfile() const;

    // Stores the trimmed texts (a blank branch as "main") over the current profile; false when the
    // profile could not be written.
    Q_INVOKABLE bool saveAll(const QString& displayName, const QString& remoteUrl, const QString& branch,
                             const QString& authorName, const QString& authorEmail);

    // Each ends in gitFinished with the message to show. An init with a remote and a pull read the
    // notes again when they succeed, so what git brought into the data folder shows.
    Q_INVOKABLE void gitInit();
    Q_INVOKABLE void gitCommit();
    Q_INVOKABLE void gitPull();
    Q_INVOKABLE void gitPush();

signals:
    void stateChanged();
    void gitFinished(const QString& message);
    void busyChanged();

private:
    // Shows the result when this object still exists; after a successful pull the notes are read again.
    QCoro::Task<> _report(QCoro::Task<GitResult> operation, bool reloadAfterSuccess);

    void _setRunning(int running);

    QPointer<AppState> _state;
    int _running = 0;
};
