#include "auth_service.h"
#include "blocking_wait.h"
#include "devserver_session.h"
#include "shell/app_state.h"
#include "shell/app_theme.h"
#include "shell/startup.h"
#include "shell/system_appearance.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// The application's real services over a temporary data folder, signed in against the test
// program's devserver and keeping the session for the run only. QML reaches it as `fixture`.
class AccountFixture : public QObject {
    Q_OBJECT
public:
    explicit AccountFixture(DevServerSession& server)
        : _server(server),
          _services(std::make_unique<Services>(startServices(
              _dir.path(),
              {BackendConfig::make(server.url().toString(), server.key()), std::make_unique<RunOnlySessionStore>()}))),
          _theme(std::make_unique<AppTheme>(_appearance, ThemeChoice::light))
    {
        _services->notesLoading->waitAndHandOver();
        // Every test asks for codes of its own, as often as it needs.
        _server.changeSettings({{"otp_cooldown_seconds", 0}});
    }

    Services& services() { return *_services; }
    AppTheme& theme() { return *_theme; }

    // The last code the devserver mailed to this address.
    Q_INVOKABLE QString latestCode(const QString& email) { return _server.http().latestCode(email); }
    // The whole code flow, as the login screen runs it.
    Q_INVOKABLE void signIn(const QString& email)
    {
        blockingWait(_services->auth->requestOtp(email));
        blockingWait(_services->auth->verifyOtp(email, latestCode(AuthService::normalisedEmail(email))));
    }
    Q_INVOKABLE void signOut() { blockingWait(_services->auth->signOut()); }
    // The devserver answers the next request to this path with this status.
    Q_INVOKABLE void failNext(const QString& path, int status) { _server.failNext(path, status); }
    Q_INVOKABLE void delay(const QString& path, int milliseconds) { _server.delay(path, milliseconds); }

private:
    DevServerSession& _server;
    QTemporaryDir _dir;
    std::unique_ptr<Services> _services;
    SystemAppearance _appearance;
    std::unique_ptr<AppTheme> _theme;
};

class Setup : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountFixture> _fixture;

public slots:
    void applicationAvailable() { loadBundledFonts(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        DevServerSession* server = DevServerSession::shared();
        if (!server)
            qFatal("The devserver did not start");
        _fixture = std::make_unique<AccountFixture>(*server);
        provideToQml(*engine, *_fixture->services().state, _fixture->theme());
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), _fixture.get());
    }

    void cleanupTestCase() { _fixture.reset(); }
};

QUICK_TEST_MAIN_WITH_SETUP(account, Setup)
#include "tst_account_quick.moc"
