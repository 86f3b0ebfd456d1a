// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <QCommandLineParser>
#include <stdexcept>

DevServerOptions DevServerOptions::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Ombrel backend on one machine."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("PostgreSQL URL to use instead of a throwaway server."),
                                      QStringLiteral("URL"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder for stored objects and the PostgreSQL cluster;"
                                                    " kept between runs."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption jwtSecret(QStringLiteral("jwt-secret"),
                                       QStringLiteral("Secret that signs the access tokens (default: random)."),
                                       QStringLiteral("S"));
    parser.addOptions({port, database, dataDir, jwtSecret});
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty())
        throw std::invalid_argument("unexpected argument: " + parser.positionalArguments().first().toStdString());
    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535)
        throw std::invalid_argument("--port must be a number from 0 to 65535");
    DevServerOptions options{quint16(portNumber), parser.value(database), parser.value(dataDir), parser.value(jwtSecret)};
    if (parser.isSet(jwtSecret) && options.jwtSecret.size() < 16)
        throw std::invalid_argument("--jwt-secret must be at least 16 characters long");
    return options;
}
