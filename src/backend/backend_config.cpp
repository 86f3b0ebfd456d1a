#include "backend_config.h"

#include "util/errors.h"

#include <QtGlobal>

namespace {

QString setting(const char* variable, const char* built)
{
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable) : QString::fromUtf8(built);
}

} // namespace

BackendConfig BackendConfig::fromBuildAndEnvironment()
{
    return make(setting("OMBREL_BACKEND_URL", OMBREL_BACKEND_URL), setting("OMBREL_BACKEND_KEY", OMBREL_BACKEND_KEY));
}

BackendConfig BackendConfig::make(const QString& url, const QString& key)
{
    QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != u"http" && parsed.scheme() != u"https") || parsed.host().isEmpty())
        throw OmbrelError(QStringLiteral("Backendadressen är ingen http- eller https-adress: %1").arg(url));
    while (parsed.path().endsWith(u'/'))
        parsed.setPath(parsed.path().chopped(1));
    return {parsed, key.trimmed()};
}
