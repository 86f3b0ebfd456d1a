#include "shell/application.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    preferPortalDialogs();
    QGuiApplication app(argc, argv);
    return runApplication();
}
