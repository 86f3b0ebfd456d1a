// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_error.h"
#include "backend_fixture.h"
#include "test_http.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Sign-in, session and refresh of the backend client and AuthService, against the devserver.
class TestBackendAuth : public QObject {
    Q_OBJECT

private:
    DevServerSession* _server = nullptr;
    QTemporaryDir _dir;
    int _files = 0;

    QString freshFile() { return _dir.filePath(QStringLiteral("session-%1.json").arg(++_files)); }
    std::unique_ptr<BackendClient> client(const QString& file, std::chrono::milliseconds timeout = HttpTransport::defaultTimeout)
    {
        return clientFor(*_server, file, timeout);
    }

    // A client signed in as `email` whose session is kept in `file`.
    std::unique_ptr<BackendClient> signedIn(const QString& email, const QString& file)
    {
        auto backend = client(file);
        AuthService auth(backend->auth());
        signInThroughMailbox(auth, *_server, email);
        return backend;
    }

    static QString failureOf(QCoro::Task<> task)
    {
        try {
            blockingWait(std::move(task));
        } catch (const BackendError& error) {
            return error.message().isEmpty() ? QStringLiteral("(empty message)") : error.message();
        }
        return {};
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int userStatus(const QString& accessToken) { return _server->http().get("/auth/v1/user", accessToken).status; }

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
    }

    void cleanup()
    {
        _server->reset();
        _server->changeSettings({{"otp_ttl_seconds", 3600}, {"access_token_ttl_seconds", 3600}});
    }

    void signedOutGettersAnswerNone()
    {
        auto backend = client(freshFile());
        blockingWait(backend->auth().restore());
        const AuthService auth(backend->auth());
        QVERIFY(!auth.isLoggedIn());
        QVERIFY(!auth.session());
        QVERIFY(!auth.user());
        QVERIFY(!auth.email());
    }

    void codeFlowSignsInWithNormalisedAddressAndCode()
    {
        const QString file = freshFile();
        auto backend = client(file);
        AuthService auth(backend->auth());
        QSignalSpy changed(&auth, &AuthService::changed);

        blockingWait(auth.requestOtp("  Ada.Flow@Example.COM "));
        const QString code = _server->http().latestCode("ada.flow@example.com");
        QVERIFY(!code.isEmpty());
        QCOMPARE(changed.count(), 0);
        blockingWait(auth.verifyOtp(" ADA.flow@example.com\t", "  " + code + " "));

        QVERIFY(auth.isLoggedIn());
        QCOMPARE(auth.email(), std::optional<QString>("ada.flow@example.com"));
        QCOMPARE(auth.user()->id, tokenClaims(auth.session()->accessToken).value("sub").toString());
        QCOMPARE(changed.count(), 1);
        QVERIFY(backend->auth().sessionPersisted());
        QCOMPARE(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(userStatus(auth.session()->accessToken), 200);
    }

    void secondClientRestoresTheStoredSession()
    {
        const QString file = freshFile();
        auto first = signedIn("restore@example.com", file);

        auto second = client(file);
        QSignalSpy events(&second->auth(), &AuthClient::authEvent);
        blockingWait(second->auth().restore());
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().value<AuthEvent>(), AuthEvent::InitialSession);
        const AuthService auth(second->auth());
        QCOMPARE(auth.user()->id, first->auth().session()->userId);
        QCOMPARE(auth.email(), std::optional<QString>("restore@example.com"));
        QCOMPARE(blockingWait(second->tables().select("notes", "id", {})).size(), 0);
    }

    void refreshRotatesTokensBeforeExpiry()
    {
        _server->changeSettings({{"access_token_ttl_seconds", 2}});
        const QString file = freshFile();
        auto backend = signedIn("rotate@example.com", file);
        AuthService auth(backend->auth());
        const Session before = *auth.session();
        QCOMPARE(before.expiresIn, 2);

        QSignalSpy changed(&auth, &AuthService::changed);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
        const Session after = *auth.session();
        QVERIFY(after.refreshToken != before.refreshToken);
        QVERIFY(after.accessToken != before.accessToken);
        QCOMPARE(after.userId, before.userId);
        QCOMPARE(Session::fromJson(contentOf(file))->refreshToken, after.refreshToken);
    }

    void overlappingRefreshesSpendTheTokenOnce()
    {
        auto backend = signedIn("overlap@example.com", freshFile());
        QSignalSpy events(&backend->auth(), &AuthClient::authEvent);
        QCoro::Task<> first = backend->auth().refresh();
        QCoro::Task<> second = backend->auth().refresh();
        blockingWait(std::move(first));
        blockingWait(std::move(second));
        QCOMPARE(events.count(), 1);
        QVERIFY(backend->auth().session());
        // A second use of the spent token would have revoked the whole session.
        QCOMPARE(userStatus(backend->auth().session()->accessToken), 200);
    }

    // A refresh token the backend refuses ends the session and says why, once; a new sign-in
    // forgets the reason.
    void spentRefreshTokenEndsInSignedOut()
    {
        const QString file = freshFile();
        auto first = signedIn("spent@example.com", file);
        const QString copy = freshFile();
        QVERIFY(QFile::copy(file, copy));
        auto second = client(copy);
        blockingWait(second->auth().restore());
        blockingWait(second->auth().refresh());

        AuthService auth(first->auth());
        QSignalSpy changed(&auth, &AuthService::changed);
        QSignalSpy ended(&auth, &AuthService::sessionEnded);
        QVERIFY(!failureOf(first->auth().refresh()).isEmpty());
        QVERIFY(!auth.isLoggedIn());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!QFile::exists(file));
        const QString reason = "Du har loggats ut: inloggningen kunde inte förnyas (servern svarade 400 "
                               "refresh_token_already_used). Logga in igen";
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toString(), reason);
        QCOMPARE(auth.sessionEndReason(), reason);

        signInThroughMailbox(auth, *_server, "spent@example.com");
        QCOMPARE(auth.sessionEndReason(), QString());
        QCOMPARE(ended.count(), 1);
    }

    // A stored session whose refresh the backend refuses at start-up ends before it is announced,
    // and the reason waits for whoever asks later.
    void refusedRefreshAtRestoreKeepsTheReason()
    {
        const QString file = freshFile();
        signedIn("refused@example.com", file);
        // Expired, with a refresh token the backend never issued.
        QJsonObject stored = QJsonDocument::fromJson(contentOf(file)).object();
        stored["expires_at"] = 1;
        stored["refresh_token"] = "never-issued";
        QFile rewritten(file);
        QVERIFY(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewritten.write(QJsonDocument(stored).toJson());
        rewritten.close();

        auto restored = client(file);
        QSignalSpy events(&restored->auth(), &AuthClient::authEvent);
        blockingWait(restored->auth().restore());
        QVERIFY(!restored->auth().session());
        QCOMPARE(restored->auth().endReason(),
                 "Du har loggats ut: inloggningen kunde inte förnyas (servern svarade 400 "
                 "refresh_token_not_found). Logga in igen");
        QCOMPARE(events.last().first().value<AuthEvent>(), AuthEvent::InitialSession);
    }

    void signOutForgetsTheSessionBeforeTheBackendAnswers()
    {
        const QString file = freshFile();
        auto backend = signedIn("leave@example.com", file);
        AuthService auth(backend->auth());
        const Session session = *auth.session();
        QSignalSpy changed(&auth, &AuthService::changed);
        _server->delay("/auth/v1/logout", 500);

        QCoro::Task<> signingOut = auth.signOut();
        QVERIFY(!auth.isLoggedIn());
        QCOMPARE(changed.count(), 1);
        blockingWait(std::move(signingOut));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(userStatus(session.accessToken), 403);
    }

    void signOutOfASessionTheBackendNoLongerKnows()
    {
        auto backend = signedIn("gone@example.com", freshFile());
        const QString token = backend->auth().session()->accessToken;
        QCOMPARE(_server->http().send("POST", "/auth/v1/logout", {}, {}, token).status, 204);
        QCOMPARE(failureOf(backend->auth().signOut()), QString());
        QVERIFY(!backend->auth().session());
    }

    void signOutWhileTheBackendIsDownStillSignsOut_data()
    {
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("unreachable") << true;
        QTest::newRow("failing") << false;
    }

    void signOutWhileTheBackendIsDownStillSignsOut()
    {
        QFETCH(bool, unreachable);
        const QString file = freshFile();
        signedIn("down@example.com", file);
        auto backend = unreachable ? clientFor(unreachableUrl(), _server->key(), file) : client(file);
        blockingWait(backend->auth().restore());
        QVERIFY(backend->auth().session());
        if (!unreachable)
            _server->failNext("/auth/v1/logout", 503);

        QVERIFY(!failureOf(backend->auth().signOut()).isEmpty());
        QVERIFY(!backend->auth().session());
        QVERIFY(!QFile::exists(file));
    }

    void wrongAndExpiredCodesAreRefused()
    {
        auto backend = client(freshFile());
        AuthService auth(backend->auth());
        blockingWait(auth.requestOtp("codes@example.com"));
        const QString code = _server->http().latestCode("codes@example.com");
        const QString wrong = code == "000000" ? "000001" : "000000";
        QCOMPARE(failureOf(auth.verifyOtp("codes@example.com", wrong)), QStringLiteral("Koden är fel eller har gått ut"));

        _server->changeSettings({{"otp_ttl_seconds", 1}});
        blockingWait(auth.requestOtp("codes@example.com"));
        QTest::qWait(2100);
        const QString expired = _server->http().latestCode("codes@example.com");
        QCOMPARE(failureOf(auth.verifyOtp("codes@example.com", expired)), QStringLiteral("Koden är fel eller har gått ut"));
        QVERIFY(!auth.isLoggedIn());
    }

    void failingBackendGivesReadableErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("request, failing") << "/auth/v1/otp" << false;
        QTest::newRow("verify, failing") << "/auth/v1/verify" << false;
        QTest::newRow("request, unreachable") << "/auth/v1/otp" << true;
        QTest::newRow("verify, unreachable") << "/auth/v1/verify" << true;
    }

    void failingBackendGivesReadableErrors()
    {
        QFETCH(QString, path);
        QFETCH(bool, unreachable);
        auto backend = unreachable ? clientFor(unreachableUrl(), _server->key(), freshFile()) : client(freshFile());
        AuthService auth(backend->auth());
        if (!unreachable)
            _server->failNext(path, 503);
        const QString error = path.endsWith("otp") ? failureOf(auth.requestOtp("faulty@example.com"))
                                                   : failureOf(auth.verifyOtp("faulty@example.com", "123456"));
        QVERIFY2(!error.isEmpty(), "no error");
        if (unreachable)
            QCOMPARE(error, "Kunde inte nå servern: anslutningen nekades");
        QVERIFY(!auth.isLoggedIn());
    }

    void replyBeyondTheTimeoutFails()
    {
        auto backend = client(freshFile(), std::chrono::milliseconds(300));
        _server->delay("/auth/v1/otp", 1500);
        QElapsedTimer clock;
        clock.start();
        const QString error = failureOf(backend->auth().requestOtp("slow@example.com"));
        QVERIFY2(error.startsWith("Servern svarade inte inom"), qPrintable(error));
        QVERIFY2(clock.elapsed() < 1400, qPrintable(QString::number(clock.elapsed())));
    }

    void garbageAnswersAreErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>oops</html>")
                                  << "Servern svarade med något annat än JSON (status 200)";
        QTest::newRow("no session") << 200 << QByteArray(R"({"user":{"id":"u"}})") << "Servern svarade utan någon session";
        QTest::newRow("error without a message") << 409 << QByteArray("Conflict") << "Servern svarade med status 409";
        QTest::newRow("server error") << 502 << QByteArray("Bad gateway")
                                      << "Servern har ett fel just nu (status 502). Försök igen senare";
        QTest::newRow("rate limit, in English")
            << 429
            << QByteArray(
                   R"({"code":"over_email_send_rate_limit","msg":"For security purposes, you can only request this after 37 seconds."})")
            << "Av säkerhetsskäl kan en ny kod skickas först om 37 sekunder";
    }

    void garbageAnswersAreErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        CannedHttpServer canned(status, body);
        auto backend = clientFor(canned.url(), "key", freshFile());
        QTEST(failureOf(backend->auth().verifyOtp("x@example.com", "1")), "message");
        QVERIFY(!backend->auth().session());
    }

    void sessionFileOthersCanReadIsRefused()
    {
        const QString file = freshFile();
        signedIn("loose@example.com", file);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray content = contentOf(file);
        auto backend = client(file);
        try {
            blockingWait(backend->auth().restore());
            QFAIL("a session file others can read was used");
        } catch (const OmbrelError& error) {
            QVERIFY2(error.message().contains("chmod 600"), qPrintable(error.message()));
        }
        QVERIFY(!backend->auth().session());
        QCOMPARE(contentOf(file), content);
    }
};

QTEST_GUILESS_MAIN(TestBackendAuth)
#include "tst_backend_auth.moc"
