// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <utility>

using Headers = QList<std::pair<QByteArray, QByteArray>>;

struct HttpReply {
    int status = 0;
    QByteArray body;
    Headers headers;

    QJsonValue json() const;
    QJsonObject object() const { return json().toObject(); }
    QByteArray header(const QByteArray& name) const;
};

// A signed-in user of the devserver.
struct SignedInUser {
    QString email;
    QString id;
    QString accessToken;
    QString refreshToken;
};

// A blocking HTTP client for the devserver: every request carries the project key unless told
// otherwise, and a bearer token when one is given.
class TestHttp {
public:
    TestHttp(QUrl base, QString key);

    HttpReply send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                   const Headers& headers = {}, const QString& bearer = {}, bool withKey = true);
    HttpReply get(const QString& pathAndQuery, const QString& bearer = {}, const Headers& headers = {});
    HttpReply postJson(const QString& pathAndQuery, const QJsonValue& body, const QString& bearer = {},
                       const Headers& headers = {});

    // Requests a code, reads it from the mailbox and verifies it. Fails the test on error.
    SignedInUser signIn(const QString& email);
    QString latestCode(const QString& email);

private:
    QNetworkAccessManager _network;
    QUrl _base;
    QString _key;
};

// An HS256 token signed with the test secret, for claims the server would never issue.
QString forgeToken(const QJsonObject& claims);
QJsonObject tokenClaims(const QString& token);
