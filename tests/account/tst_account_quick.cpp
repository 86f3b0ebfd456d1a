// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_harness.h"
#include "quick_setup.h"
#include "auth_service.h"
#include "backend_client.h"
#include "backend_error.h"
#include "blocking_wait.h"
#include "devserver_session.h"

#include <QJsonObject>
#include <QtQuickTest>

#include <memory>

// The application harness signed in against the test program's devserver, keeping the session for
// the run only, with the code flow and the devserver's faults for the account tests.
class AccountFixture : public AppHarness {
    Q_OBJECT
public:
    explicit AccountFixture(DevServerSession& server)
        : AppHarness({BackendConfig::make(server.url().toString(), server.key()), std::make_unique<RunOnlySessionStore>()}),
          _server(server)
    {
        // Every test asks for codes of its own, as often as it needs.
        _server.changeSettings({{"otp_cooldown_seconds", 0}});
    }

    // The last code the devserver mailed to this address.
    Q_INVOKABLE QString latestCode(const QString& email) { return _server.http().latestCode(email); }
    // The whole code flow, as the login screen runs it.
    Q_INVOKABLE void signIn(const QString& email)
    {
        blockingWait(services().auth->requestOtp(email));
        blockingWait(services().auth->verifyOtp(email, latestCode(AuthService::normalisedEmail(email))));
    }
    Q_INVOKABLE void signOut() { blockingWait(services().auth->signOut()); }
    // The devserver answers the next request to this path with this status.
    Q_INVOKABLE void failNext(const QString& path, int status) { _server.failNext(path, status); }
    Q_INVOKABLE void delay(const QString& path, int milliseconds) { _server.delay(path, milliseconds); }
    // Uses the session's refresh token elsewhere, so that the backend refuses it from now on.
    Q_INVOKABLE void spendRefreshToken()
    {
        const QJsonObject body{{"refresh_token", services().backend->auth().session()->refreshToken}};
        _server.http().postJson("/auth/v1/token?grant_type=refresh_token", body);
    }
    // Refreshes the session now, as its timer would; a failure is the test's to observe.
    Q_INVOKABLE void refreshSession()
    {
        try {
            blockingWait(services().backend->auth().refresh());
        } catch (const BackendError&) {
        }
    }

private:
    DevServerSession& _server;
};

// The account fixture over the test program's devserver, fresh for every QML test file.
class Setup : public QuickSetup {
public:
    Setup()
        : QuickSetup([] {
              DevServerSession* server = DevServerSession::shared();
              if (!server)
                  qFatal("The devserver did not start");
              return std::make_unique<AccountFixture>(*server);
          })
    {}
};

QUICK_TEST_MAIN_WITH_SETUP(account, Setup)
#include "tst_account_quick.moc"
