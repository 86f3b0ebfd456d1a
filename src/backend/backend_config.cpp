// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_config.h"

#include "util/errors.h"

#include <QtGlobal>

namespace {

// An empty address in the environment counts as no override; an empty key is taken as given.
QString address()
{
    const QString overridden = qEnvironmentVariable("OMBREL_BACKEND_URL");
    return overridden.isEmpty() ? QStringLiteral(OMBREL_BACKEND_URL) : overridden;
}

QString publishableKey()
{
    return qEnvironmentVariableIsSet("OMBREL_BACKEND_KEY") ? qEnvironmentVariable("OMBREL_BACKEND_KEY")
                                                           : QStringLiteral(OMBREL_BACKEND_KEY);
}

} // namespace

BackendConfig BackendConfig::fromBuildAndEnvironment() { return make(address(), publishableKey()); }

BackendConfig BackendConfig::make(const QString& url, const QString& key)
{
    QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != u"http" && parsed.scheme() != u"https") || parsed.host().isEmpty())
        throw OmbrelError(QStringLiteral("Backendadressen är ingen http- eller https-adress: %1").arg(url));
    while (parsed.path().endsWith(u'/'))
        parsed.setPath(parsed.path().chopped(1));
    return {parsed, key.trimmed()};
}
