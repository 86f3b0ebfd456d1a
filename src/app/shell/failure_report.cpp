#include "shell/failure_report.h"

void FailureReport::report(const QString& what, const OmbrelError& error)
{
    emit reported(error.message().isEmpty() ? what + u'.' : what + QStringLiteral(": ") + error.message());
}
