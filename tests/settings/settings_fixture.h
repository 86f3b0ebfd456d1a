// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app_harness.h"

#include <QVariantMap>

// The application harness over 9 notes and 3 in the trash and a profile without git settings, with
// the profile checks and the remote the settings tests need.
class SettingsFixture : public AppHarness {
    Q_OBJECT
    Q_PROPERTY(QString rootDir READ dataDir CONSTANT)
public:
    SettingsFixture();

    // The profile as stored in profile.json.
    Q_INVOKABLE QVariantMap storedProfile() const;
    // Stores the empty profile again.
    Q_INVOKABLE void resetProfile();
    // A bare repository whose branch main holds one commit with one note from another device.
    Q_INVOKABLE QString makeRemoteWithNote(const QString& title);
    // Removes the data folder's git repository, so the next init starts a new one.
    Q_INVOKABLE void forgetRepository();
};
