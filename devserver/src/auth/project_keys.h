// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The project's JWT secret and the publishable key clients send as `apikey`. The key is
// derived from the secret, so a devserver started again with the same secret has the same key.
struct ProjectKeys {
    QByteArray jwtSecret;
    QString publishableKey;

    // An empty `secret` gets a random one.
    static ProjectKeys fromSecret(const QString& secret);
};
