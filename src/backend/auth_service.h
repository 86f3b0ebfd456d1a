// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_client.h"

#include <QObject>
#include <QString>
#include <QCoroTask>

#include <optional>

// The signed-in user as the application sees it.
struct BackendUser {
    QString id;
    std::optional<QString> email;
};

// The application's view of the user's account. It keeps nothing of its own: every getter reads
// the backend client's session when asked, and every auth event of the client, whatever its
// kind, is passed on as `changed`, and the end of a session the backend refused to refresh as
// `sessionEnded`. Errors of the three operations reach the caller unchanged.
class AuthService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY changed)
    Q_PROPERTY(QString email READ emailText NOTIFY changed)
    Q_PROPERTY(bool sessionKept READ sessionKept NOTIFY changed)

public:
    explicit AuthService(AuthClient& client, QObject* parent = nullptr);

    std::optional<Session> session() const { return _client.session(); }
    bool isLoggedIn() const { return session().has_value(); }
    std::optional<BackendUser> user() const;
    std::optional<QString> email() const;
    // False while signed in for this run only, because no credential store could keep the session.
    bool sessionKept() const { return _client.sessionPersisted(); }
    // Why the session ended without the user signing out, in Swedish; empty otherwise.
    const QString& sessionEndReason() const { return _client.endReason(); }

    // The address trimmed and lower-cased.
    QCoro::Task<> requestOtp(QString email);
    // The address as above, the code trimmed.
    QCoro::Task<> verifyOtp(QString email, QString code);
    QCoro::Task<> signOut();

    static QString normalisedEmail(const QString& email) { return email.trimmed().toLower(); }

signals:
    void changed();
    // A refresh that the backend refused has signed the user out; `reason` says so in Swedish.
    void sessionEnded(const QString& reason);

private:
    QString emailText() const { return email().value_or(QString()); }

    AuthClient& _client;
};
