// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth_client.h"

#include "backend_error.h"
#include "backend_messages.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QScopeGuard>
#include <QCoroSignal>

namespace {

// Sent with every auth request, including sign-out.
const HeaderList apiVersion{{"X-Supabase-Api-Version", "2024-01-01"}};
constexpr auto retryAfterFailedRefresh = std::chrono::seconds(10);

QByteArray compact(const QJsonObject& body) { return QJsonDocument(body).toJson(QJsonDocument::Compact); }

// The backend rejected the refresh token itself, rather than failing or being busy.
bool refreshTokenDead(const BackendError& error)
{
    const int status = error.status();
    return status >= 400 && status < 500 && status != 408 && status != 409 && status != 429;
}

// Sign-out answers that mean the session is already gone there.
bool alreadySignedOut(const BackendError& error)
{
    // Such answers count as a finished sign-out, since the local session is already gone.
    return error.status() == 401 || error.status() == 403 || error.status() == 404
        || error.code() == QLatin1String("session_not_found");
}

} // namespace

AuthClient::AuthClient(HttpTransport& transport, std::unique_ptr<SessionStore> store, QObject* parent)
    : QObject(parent), _transport(transport), _store(std::move(store))
{
    // Each timeout starts a background refresh whose task nobody awaits, so its failures are
    // handled inside refreshInBackground.
    _refreshTimer.setSingleShot(true);
    connect(&_refreshTimer, &QTimer::timeout, this, [this] { refreshInBackground(); });
}

QCoro::Task<> AuthClient::restore()
{
    // Each await may outlive this object; the guard is checked after every one before members are
    // touched.
    QPointer<AuthClient> self(this);
    const std::optional<QByteArray> stored = co_await _store->load();
    if (!self)
        co_return;
    // Bytes that Session::fromJson cannot turn into a session leave the client signed out.
    _session = stored ? Session::fromJson(*stored) : std::nullopt;
    _persisted = _session.has_value();
    if (_session && dueForRefresh()) {
        try {
            co_await refresh();
        } catch (const BackendError&) {
            // A backend that cannot be reached keeps the session; a dead token has ended it.
        }
        if (!self)
            co_return;
    }
    scheduleRefresh();
    // Emitted whether or not a session was found, so listeners learn when restoring has finished.
    emit authEvent(AuthEvent::InitialSession);
}

QCoro::Task<> AuthClient::requestOtp(QString email)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("create_user"), true}};
    co_await postAuth(QStringLiteral("/auth/v1/otp"), {}, body);
}

QCoro::Task<> AuthClient::verifyOtp(QString email, QString code)
{
    QPointer<AuthClient> self(this);
    const QJsonObject body{
        {QStringLiteral("email"), email}, {QStringLiteral("token"), code}, {QStringLiteral("type"), QStringLiteral("email")}};
    const QJsonObject answer = co_await postAuth(QStringLiteral("/auth/v1/verify"), {}, body);
    Session session = Session::fromTokenResponse(answer);
    // The answer is parsed before the check, so a malformed answer still throws even when the
    // client is gone.
    if (self)
        co_await adopt(std::move(session), AuthEvent::SignedIn);
}

QCoro::Task<> AuthClient::signOut()
{
    if (!_session)
        co_return;
    // The token is copied first because forget clears the session. Forgetting locally before
    // calling the backend leaves this device signed out even when the logout request fails.
    const QString token = _session->accessToken;
    _endReason.clear();
    co_await forget();
    HttpRequest request{.method = "POST",
                        .path = QStringLiteral("/auth/v1/logout"),
                        .query = {{QStringLiteral("scope"), QStringLiteral("local")}},
                        .headers = apiVersion,
                        .bearer = token};
    try {
        co_await _transport.expectOk(std::move(request));
    } catch (const BackendError& error) {
        if (!alreadySignedOut(error))
            throw;
    }
}

QCoro::Task<> AuthClient::refresh()
{
    // Only one refresh runs at a time; later callers wait for it to end and return without seeing
    // its error.
    if (_refreshing) {
        co_await qCoro(this, &AuthClient::refreshEnded);
        co_return;
    }
    if (!_session)
        co_return;
    QPointer<AuthClient> self(this);
    _refreshing = true;
    // Runs on both return and exception, so a failed refresh never leaves waiters stuck.
    const auto ended = qScopeGuard([self] {
        if (self) {
            self->_refreshing = false;
            emit self->refreshEnded();
        }
    });
    co_await refreshNow(*_session);
}

QCoro::Task<> AuthClient::refreshNow(Session current)
{
    QPointer<AuthClient> self(this);
    const QueryList grant{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
    const QJsonObject body{{QStringLiteral("refresh_token"), current.refreshToken}};
    QJsonObject answer;
    std::optional<BackendError> failure;
    try {
        answer = co_await postAuth(QStringLiteral("/auth/v1/token"), grant, body);
    } catch (const BackendError& error) {
        failure = error;
    }
    // Signed out, or signed in anew, while the refresh was under way: the answer is stale.
    const bool stillCurrent = self && _session && _session->refreshToken == current.refreshToken;
    if (failure) {
        // Only a refused token whose session is still current ends that session; every failure is
        // still rethrown to the caller.
        if (stillCurrent && refreshTokenDead(*failure)) {
            _endReason = backend_messages::forEndedSession(failure->status(), failure->code());
            co_await forget();
            if (self)
                emit sessionEnded(_endReason);
        }
        throw *failure;
    }
    // A stale answer is dropped instead of replacing a newer session.
    if (stillCurrent)
        co_await adopt(Session::fromTokenResponse(answer), AuthEvent::TokenRefreshed);
}

QCoro::Task<> AuthClient::refreshInBackground()
{
    QPointer<AuthClient> self(this);
    try {
        co_await refresh();
    } catch (const BackendError&) {
        // A dead token has already cleared the session, so only failures that kept it retry after
        // 10 seconds.
        if (self && _session)
            _refreshTimer.start(retryAfterFailedRefresh);
    }
}

QCoro::Task<QString> AuthClient::accessToken()
{
    QPointer<AuthClient> self(this);
    if (_session && dueForRefresh()) {
        try {
            co_await refresh();
        } catch (const BackendError&) {
            // The current token is still tried: the request reports what the backend thinks of it.
        }
    }
    // Empty when signed out or when a refresh ended the session.
    co_return self&& _session ? _session->accessToken : QString();
}

QCoro::Task<> AuthClient::adopt(Session session, AuthEvent event)
{
    QPointer<AuthClient> self(this);
    _session = session;
    _endReason.clear();
    // Scheduling before the save awaits keeps the timer on the new expiry even if the store is
    // slow.
    scheduleRefresh();
    const bool persisted = co_await _store->save(session.toJson());
    if (!self)
        co_return;
    // False when the store could not save, even though the session is in use.
    _persisted = persisted;
    emit authEvent(event);
}

QCoro::Task<> AuthClient::forget()
{
    _session.reset();
    _persisted = false;
    _refreshTimer.stop();
    // Listeners hear of the sign-out before the stored copy is cleared.
    emit authEvent(AuthEvent::SignedOut);
    co_await _store->clear();
}

QCoro::Task<QJsonObject> AuthClient::postAuth(QString path, QueryList query, QJsonObject body)
{
    // No bearer token is sent: these calls authenticate through their body.
    HttpRequest request{.method = "POST",
                        .path = path,
                        .query = query,
                        .body = compact(body),
                        .contentType = "application/json;charset=UTF-8",
                        .headers = apiVersion};
    const HttpResponse response = co_await _transport.expectOk(std::move(request));
    co_return response.json().toObject();
}

bool AuthClient::dueForRefresh() const
{
    // With expiresAt 1000 and a 60 second margin, a refresh is due from second 940 onward.
    return _session && QDateTime::currentSecsSinceEpoch() >= _session->expiresAt - _session->refreshMargin();
}

void AuthClient::scheduleRefresh()
{
    if (!_session) {
        _refreshTimer.stop();
        return;
    }
    const qint64 seconds = _session->expiresAt - _session->refreshMargin() - QDateTime::currentSecsSinceEpoch();
    // A margin already passed gives a negative delay, clamped to 0, so the timer fires on the next
    // event loop turn.
    _refreshTimer.start(std::chrono::seconds(std::max<qint64>(seconds, 0)));
}
