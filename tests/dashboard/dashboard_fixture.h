// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app_harness.h"

#include <QString>
#include <QUrl>

// The application harness with the note checks the dashboard tests need. QML reaches it as
// `Fixture` (import Ombrel.Testing).
class DashboardFixture : public AppHarness {
    Q_OBJECT
public:
    // Deletes every note and clears the dashboard's filters.
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool exists(const QString& id) const;
    Q_INVOKABLE bool isFavorite(const QString& id) const;
    Q_INVOKABLE bool isTrashed(const QString& id) const;
    Q_INVOKABLE QUrl attachmentUrl(const QString& name) const;
};
