// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http_transport.h"
#include "session.h"
#include "session_store.h"

#include <QObject>
#include <QTimer>
#include <QCoroTask>

#include <memory>
#include <optional>

enum class AuthEvent { InitialSession, SignedIn, SignedOut, TokenRefreshed };

// The sign-in half of the backend client: e-mail one-time codes, the session and its refresh.
// It owns the session: the store keeps it between runs, a timer refreshes it shortly before it
// expires (one refresh at a time, since a refresh token works once), and every change is
// announced as an auth event. A refresh token the backend calls dead ends the session with a
// sign-out event, followed by `sessionEnded` with the reason. Addresses and codes are sent as
// given; AuthService normalises them.
class AuthClient : public QObject {
    Q_OBJECT

public:
    AuthClient(HttpTransport& transport, std::unique_ptr<SessionStore> store, QObject* parent = nullptr);

    const std::optional<Session>& session() const { return _session; }
    // False when the store could not keep the current session, which then lasts for this run only.
    bool sessionPersisted() const { return _persisted; }
    // False when the store has nowhere to keep a session: a sign-in would last for this run only.
    QCoro::Task<bool> storeAvailable() { return _store->available(); }

    // Reads the stored session (refreshing it first when it is about to expire) and announces it
    // with InitialSession, also when there is none. Throws only when the store refuses.
    QCoro::Task<> restore();
    QCoro::Task<> requestOtp(QString email);
    // Throws BackendError for a wrong or expired code or an answer without a session.
    QCoro::Task<> verifyOtp(QString email, QString code);
    // Forgets the session and announces SignedOut before the backend is told; an answer that the
    // session is unknown there already is no error.
    QCoro::Task<> signOut();
    // Trades the refresh token for a new session; joins a refresh already under way.
    QCoro::Task<> refresh();
    // The access token for a request, refreshed first when about to expire; empty when signed out.
    QCoro::Task<QString> accessToken();
    // Why the last session ended without the user signing out, as a sentence in Swedish; empty
    // while signed in and after a sign-out of the user's own.
    const QString& endReason() const { return _endReason; }

signals:
    void authEvent(AuthEvent event);
    // A refresh that the backend refused has ended the session: `reason` is endReason().
    void sessionEnded(const QString& reason);
    void refreshEnded();

private:
    QCoro::Task<> adopt(Session session, AuthEvent event);
    QCoro::Task<> forget();
    QCoro::Task<> refreshNow(Session current);
    QCoro::Task<> refreshInBackground();
    QCoro::Task<QJsonObject> postAuth(QString path, QueryList query, QJsonObject body);
    bool dueForRefresh() const;
    void scheduleRefresh();

    HttpTransport& _transport;
    std::unique_ptr<SessionStore> _store;
    std::optional<Session> _session;
    bool _persisted = false;
    bool _refreshing = false;
    QString _endReason;
    QTimer _refreshTimer;
};
