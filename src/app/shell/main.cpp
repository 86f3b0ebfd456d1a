// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ombrel_version.h"
#include "shell/application.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // The application takes no arguments; --version and --help answer before a display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("ombrel %s\n", ombrelVersion);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Användning: ombrel [--help | --version]\n\nOmbrel, anteckningar i Markdown. Terminalverktyget är "
                    "ombrel-cli.\n");
        return 0;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(QString::fromLatin1(ombrelVersion));
    return runApplication();
}
