// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <variant>

// HS256 JSON Web Tokens signed with the server's secret.
class Jwt {
public:
    enum class Failure { Malformed, BadSignature, Expired };

    struct Rejected {
        Failure failure;
        qint64 expiredSecondsAgo = 0;
    };

    explicit Jwt(QByteArray secret);

    QString sign(const QJsonObject& claims) const;
    // The claims of a well-formed HS256 token with a valid signature and an `exp` in the future.
    std::variant<QJsonObject, Rejected> verify(const QString& token) const;

private:
    QByteArray signature(const QByteArray& signingInput) const;

    QByteArray _secret;
};
