// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command line: ombrel-devserver [--port N] [--database URL] [--data-dir DIR] [--jwt-secret S]
// (--help and --version print and exit).
struct DevServerOptions {
    quint16 port = 0; // 0: any free port
    QString databaseUrl; // empty: a throwaway PostgreSQL of our own
    QString dataDir; // empty: a temporary folder, removed at exit
    QString jwtSecret; // empty: a random secret

    // Throws std::invalid_argument with a message for the user.
    static DevServerOptions parse(const QStringList& arguments);
};
