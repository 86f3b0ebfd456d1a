// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_messages.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(backendLog, "ombrel.backend")

// "For security purposes, you can only request this after 42 seconds.", or any other wait the
// service names in seconds.
std::optional<int> waitSeconds(const QString& message)
{
    static const QRegularExpression after(QStringLiteral("(\\d+) seconds?"));
    const QRegularExpressionMatch match = after.match(message);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

// A failure we have no words of our own for keeps the service's reason, so that it can be looked up.
QString withReason(const QString& sentence, const QString& reason)
{
    return reason.isEmpty() ? sentence : sentence + QStringLiteral(": ") + reason;
}

QString translated(int status, const QString& code, const QString& message)
{
    if (code == u"over_email_send_rate_limit") {
        if (const std::optional<int> seconds = waitSeconds(message))
            return QStringLiteral("Av säkerhetsskäl kan en ny kod skickas först om %1 sekunder").arg(*seconds);
        return QStringLiteral("För många koder har skickats. Vänta en stund och försök igen");
    }
    if (status == 429) {
        if (const std::optional<int> seconds = waitSeconds(message))
            return QStringLiteral("För många försök: vänta %1 sekunder och försök igen").arg(*seconds);
        return QStringLiteral("För många försök: vänta en stund och försök igen");
    }
    if (status >= 500)
        return withReason(QStringLiteral("Servern har ett fel just nu (status %1)").arg(status), message)
            + QStringLiteral(". Försök igen senare");
    if (code == u"otp_expired")
        return QStringLiteral("Koden är fel eller har gått ut");
    if (code == u"email_address_invalid" || code == u"validation_failed")
        return QStringLiteral("Email-adressen godtogs inte");
    if (status == 401)
        return QStringLiteral("Inloggningen gäller inte längre. Logga in igen");
    if (status == 403)
        return withReason(QStringLiteral("Servern nekade åtkomst (status 403)"), message);
    if (message.isEmpty())
        return QStringLiteral("Servern svarade med status %1").arg(status);
    return withReason(QStringLiteral("Servern avvisade anropet (status %1)").arg(status), message);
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

QString forEndedSession(int status, const QString& code)
{
    const QString answer = code.isEmpty() ? QString::number(status) : QStringLiteral("%1 %2").arg(status).arg(code);
    return QStringLiteral("Du har loggats ut: inloggningen kunde inte förnyas (servern svarade %1). Logga in igen").arg(answer);
}

} // namespace backend_messages
