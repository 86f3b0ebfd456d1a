#include "backend_messages.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(backendLog, "ombrel.backend")

// "For security purposes, you can only request this after 42 seconds."
std::optional<int> waitSeconds(const QString& message)
{
    static const QRegularExpression after(QStringLiteral("after (\\d+) seconds?"));
    const QRegularExpressionMatch match = after.match(message);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

QString translated(int status, const QString& code, const QString& message)
{
    if (code == u"over_email_send_rate_limit" || (status == 429 && waitSeconds(message))) {
        if (const std::optional<int> seconds = waitSeconds(message))
            return QStringLiteral("Av säkerhetsskäl kan en ny kod skickas först om %1 sekunder").arg(*seconds);
        return QStringLiteral("För många koder har skickats. Vänta en stund och försök igen");
    }
    if (status == 429)
        return QStringLiteral("För många anrop just nu. Vänta en stund och försök igen");
    if (status >= 500)
        return QStringLiteral("Servern har ett fel just nu (status %1). Försök igen senare").arg(status);
    if (code == u"otp_expired")
        return QStringLiteral("Koden är fel eller har gått ut");
    if (code == u"email_address_invalid" || code == u"validation_failed")
        return QStringLiteral("Email-adressen godtogs inte");
    if (status == 401)
        return QStringLiteral("Inloggningen gäller inte längre. Logga in igen");
    if (status == 403)
        return QStringLiteral("Servern nekade åtkomst (status 403)");
    if (message.isEmpty())
        return QStringLiteral("Servern svarade med status %1").arg(status);
    return QStringLiteral("Servern avvisade anropet (status %1)").arg(status);
}

QString networkReason(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("anslutningen nekades");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("adressen hittades inte");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("servern stängde anslutningen");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("den säkra anslutningen misslyckades");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return QStringLiteral("inget nätverk");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return QStringLiteral("proxyn släppte inte igenom anropet");
    default: return QStringLiteral("nätverksfel");
    }
}

} // namespace

namespace backend_messages {

QString forAnswer(int status, const QString& code, const QString& message)
{
    qCWarning(backendLog).noquote() << "the backend answered" << status << code << message;
    return translated(status, code, message);
}

QString forNetworkError(QNetworkReply::NetworkError error, const QString& original)
{
    qCWarning(backendLog).noquote() << "the backend could not be reached:" << original;
    return QStringLiteral("Kunde inte nå servern: %1").arg(networkReason(error));
}

} // namespace backend_messages
