// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "project_keys.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

QByteArray randomSecret()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}

QString alphanumeric(const QByteArray& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (const char byte : bytes)
        text.append(QLatin1Char(alphabet[uchar(byte) % 62]));
    return text;
}

} // namespace

ProjectKeys ProjectKeys::fromSecret(const QString& secret)
{
    const QByteArray jwtSecret = secret.isEmpty() ? randomSecret() : secret.toUtf8();
    const QByteArray digest = QMessageAuthenticationCode::hash("ombrel publishable key", jwtSecret, QCryptographicHash::Sha256);
    // sb_publishable_ + 22 characters + _ + 8 characters: 46 characters like the hosted keys.
    const QString key = QStringLiteral("sb_publishable_") + alphanumeric(digest.left(22)) + '_' + alphanumeric(digest.mid(22, 8));
    return ProjectKeys{jwtSecret, key};
}
