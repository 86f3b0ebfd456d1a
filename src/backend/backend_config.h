// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Where the backend is and the publishable key it wants. The values are build settings; the
// environment variables OMBREL_BACKEND_URL and OMBREL_BACKEND_KEY override them at run time.
struct BackendConfig {
    QUrl url;
    QString key;

    // Throws OmbrelError when the address is not an http or https URL.
    static BackendConfig fromBuildAndEnvironment();
    static BackendConfig make(const QString& url, const QString& key);
};
