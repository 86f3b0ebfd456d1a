// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/profile.h"

#include <QString>

// Keeps the current profile in memory and in "profile.json" in the data folder.
class ProfileStore {
public:
    // rootDir is the data folder; empty means the folder "Ombrel" in the platform's data location.
    explicit ProfileStore(Profile initial = Profile::empty(), QString rootDir = {});

    const Profile& profile() const { return _profile; }

    // Reads the file; a missing, empty or damaged file gives the empty profile and is left as it is.
    void load();
    // The new profile is current at once; throws OmbrelError when the file cannot be written.
    void save(const Profile& profile);

private:
    const QString& _ensureFile();
    QString _resolveDir() const;

    Profile _profile;
    QString _rootDir;
    QString _file;
};
