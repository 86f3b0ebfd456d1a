// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jwt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <optional>
#include <openssl/crypto.h>

namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(base64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part)
{
    const auto decoded = QByteArray::fromBase64Encoding(part, base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

Jwt::Jwt(QByteArray secret) : _secret(std::move(secret)) {}

QString Jwt::sign(const QJsonObject& claims) const
{
    const QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(claims);
    return QString::fromLatin1(signingInput + '.' + signature(signingInput).toBase64(base64Url));
}

std::variant<QJsonObject, Jwt::Rejected> Jwt::verify(const QString& token) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return Rejected{Failure::Malformed};
    const auto header = decodePart(parts[0]);
    const auto claims = decodePart(parts[1]);
    const auto given = QByteArray::fromBase64Encoding(parts[2], base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!header || !claims || !given)
        return Rejected{Failure::Malformed};
    if (header->value("alg").toString() != QLatin1String("HS256"))
        return Rejected{Failure::BadSignature};
    const QByteArray expected = signature(parts[0] + '.' + parts[1]);
    if (given.decoded.size() != expected.size()
        || CRYPTO_memcmp(given.decoded.constData(), expected.constData(), size_t(expected.size())) != 0)
        return Rejected{Failure::BadSignature};
    if (!claims->value("exp").isDouble())
        return Rejected{Failure::Malformed};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 exp = qint64(claims->value("exp").toDouble());
    if (exp <= now)
        return Rejected{Failure::Expired, now - exp};
    return *claims;
}

QByteArray Jwt::signature(const QByteArray& signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, _secret, QCryptographicHash::Sha256);
}
