// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "devserver_session.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QJsonObject>
#include <QTest>

// E-mail one-time-code sign-in, refresh-token rotation, sign-out and token checks.
class TestAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        _server = DevServerSession::shared();
        QVERIFY(_server);
        _http = &_server->http();
    }

    void codeSignInEndToEnd()
    {
        const HttpReply requested = _http->postJson("/auth/v1/otp", QJsonObject{{"email", "  Ada@Example.COM "}});
        QCOMPARE(requested.status, 200);
        QCOMPARE(requested.object(), QJsonObject());

        const QString code = _http->latestCode("ada@example.com");
        QVERIFY2(QRegularExpression("^[0-9]{6}$").match(code).hasMatch(), qPrintable(code));

        const HttpReply verified
            = _http->postJson("/auth/v1/verify", QJsonObject{{"email", "ada@example.com"}, {"token", code}, {"type", "email"}});
        QCOMPARE(verified.status, 200);
        const QJsonObject session = verified.object();
        QCOMPARE(session.value("token_type").toString(), "bearer");
        QCOMPARE(session.value("expires_in").toInt(), 3600);
        QVERIFY(!session.value("refresh_token").toString().isEmpty());
        const QJsonObject user = session.value("user").toObject();
        QCOMPARE(user.value("email").toString(), "ada@example.com");

        const QJsonObject claims = tokenClaims(session.value("access_token").toString());
        QCOMPARE(claims.value("sub").toString(), user.value("id").toString());
        QCOMPARE(claims.value("role").toString(), "authenticated");
        QCOMPARE(claims.value("aud").toString(), "authenticated");
        QVERIFY(!claims.value("session_id").toString().isEmpty());
        QCOMPARE(qint64(claims.value("exp").toDouble()), qint64(session.value("expires_at").toDouble()));

        const HttpReply me = _http->get("/auth/v1/user", session.value("access_token").toString());
        QCOMPARE(me.status, 200);
        QCOMPARE(me.object().value("id").toString(), user.value("id").toString());

        // A code is good for one sign-in only.
        const HttpReply again
            = _http->postJson("/auth/v1/verify", QJsonObject{{"email", "ada@example.com"}, {"token", code}, {"type", "email"}});
        QCOMPARE(again.status, 403);
    }

    void wrongCodeAnswersInBothErrorShapes()
    {
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "bob@example.com"}}).status, 200);
        const QString wrong = _http->latestCode("bob@example.com") == "000000" ? "000001" : "000000";
        const QJsonObject body{{"email", "bob@example.com"}, {"token", wrong}, {"type", "email"}};

        const HttpReply versioned = _http->postJson("/auth/v1/verify", body, {}, {{"X-Supabase-Api-Version", "2024-01-01"}});
        QCOMPARE(versioned.status, 403);
        QCOMPARE(versioned.object(), (QJsonObject{{"code", "otp_expired"}, {"message", "Token has expired or is invalid"}}));
        QCOMPARE(versioned.header("x-sb-error-code"), "otp_expired");

        const HttpReply legacy = _http->postJson("/auth/v1/verify", body);
        QCOMPARE(legacy.status, 403);
        QCOMPARE(legacy.object().value("error_code").toString(), "otp_expired");
        QCOMPARE(legacy.object().value("code").toInt(), 403);
        QCOMPARE(legacy.object().value("msg").toString(), "Token has expired or is invalid");
    }

    void secondCodeWithinTheCooldownIsRefused()
    {
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "cy@example.com"}}).status, 200);
        const HttpReply second = _http->postJson("/auth/v1/otp", QJsonObject{{"email", "cy@example.com"}}, {},
                                                 {{"X-Supabase-Api-Version", "2024-01-01"}});
        QCOMPARE(second.status, 429);
        QCOMPARE(second.object().value("code").toString(), "over_email_send_rate_limit");

        QCOMPARE(_http->postJson("/devserver/v1/settings", QJsonObject{{"otp_cooldown_seconds", 0}}).status, 200);
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "cy@example.com"}}).status, 200);
        QCOMPARE(_http->postJson("/devserver/v1/settings", QJsonObject{{"otp_cooldown_seconds", 60}}).status, 200);
    }

    void wrongCodesAreLimitedUntilTheRightOneIsRefusedToo()
    {
        _server->changeSettings({{"otp_cooldown_seconds", 0}, {"verify_burst", 3}, {"verify_attempts_per_hour", 0}});
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "guess@example.com"}}).status, 200);
        const QString code = _http->latestCode("guess@example.com");
        const QString wrong = code == "000000" ? "000001" : "000000";
        const auto verify = [this](const QString& email, const QString& token) {
            return _http->postJson("/auth/v1/verify", QJsonObject{{"email", email}, {"token", token}, {"type", "email"}}, {},
                                   versionHeader());
        };
        for (int attempt = 0; attempt < 3; ++attempt)
            QCOMPARE(verify("guess@example.com", wrong).status, 403);

        const HttpReply limited = verify("guess@example.com", code);
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.object(), (QJsonObject{{"code", "over_request_rate_limit"}, {"message", "Request rate limit reached"}}));
        // The client is limited too, whatever address it tries next.
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "other-guess@example.com"}}).status, 200);
        QCOMPARE(verify("other-guess@example.com", _http->latestCode("other-guess@example.com")).status, 429);

        // Tests lift the limit through the settings.
        _server->changeSettings({{"verify_burst", 1000000}, {"verify_attempts_per_hour", 1000000000}});
        QCOMPARE(verify("guess@example.com", code).status, 200);
        _server->changeSettings({{"otp_cooldown_seconds", 60}, {"verify_burst", 30}, {"verify_attempts_per_hour", 360}});
    }

    void addressesAreKeyedWithoutControlCharactersOrATrailingDot()
    {
        const SignedInUser user = _http->signIn("fred@example.com");
        const QByteArray nul("\0", 1);
        for (const QByteArray& address : {QByteArray("fred@example.com") + nul, QByteArray("a") + nul + "b@example.com",
                                          QByteArray("fr\x7f"
                                                     "ed@example.com"),
                                          QByteArray("fred@example..com")}) {
            const HttpReply refused = _http->postJson("/auth/v1/otp", QJsonObject{{"email", QString::fromUtf8(address)}});
            QVERIFY2(refused.status == 400, address.toPercentEncoding().constData());
        }
        _server->changeSettings({{"otp_cooldown_seconds", 0}});
        QCOMPARE(_http->postJson("/auth/v1/otp", QJsonObject{{"email", "Fred@Example.com."}}).status, 200);
        const HttpReply verified = _http->postJson(
            "/auth/v1/verify",
            QJsonObject{{"email", "fred@example.com."}, {"token", _http->latestCode("fred@example.com")}, {"type", "email"}});
        _server->changeSettings({{"otp_cooldown_seconds", 60}});
        QCOMPARE(verified.status, 200);
        QCOMPARE(verified.object().value("user").toObject().value("id").toString(), user.id);
    }

    void refreshRotatesAndASpentTokenEndsTheSession()
    {
        const SignedInUser user = _http->signIn("dora@example.com");
        const HttpReply refreshed = refresh(user.refreshToken);
        QCOMPARE(refreshed.status, 200);
        const QString next = refreshed.object().value("refresh_token").toString();
        QVERIFY(!next.isEmpty());
        QVERIFY(next != user.refreshToken);
        QCOMPARE(refreshed.object().value("user").toObject().value("id").toString(), user.id);

        const HttpReply reused = refresh(user.refreshToken);
        QCOMPARE(reused.status, 400);
        QCOMPARE(reused.object().value("code").toString(), "refresh_token_already_used");

        // Reuse revokes the whole session, the newest token and the access token's session too.
        QCOMPARE(refresh(next).object().value("code").toString(), "refresh_token_not_found");
        const HttpReply me = _http->get("/auth/v1/user", refreshed.object().value("access_token").toString(), versionHeader());
        QCOMPARE(me.status, 403);
        QCOMPARE(me.object().value("code").toString(), "session_not_found");
    }

    void logoutEndsTheSession()
    {
        const SignedInUser user = _http->signIn("eve@example.com");
        QCOMPARE(_http->send("POST", "/auth/v1/logout", {}, {}, user.accessToken).status, 204);
        QCOMPARE(refresh(user.refreshToken).object().value("code").toString(), "refresh_token_not_found");
        QCOMPARE(_http->get("/auth/v1/user", user.accessToken, versionHeader()).object().value("code").toString(),
                 "session_not_found");

        const HttpReply anonymous = _http->send("POST", "/auth/v1/logout", {}, versionHeader());
        QCOMPARE(anonymous.status, 401);
        QCOMPARE(anonymous.object().value("code").toString(), "no_authorization");
    }

    void tokensAreCheckedForSignatureExpiryAndRole_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("restStatus");
        QTest::addColumn<QString>("restCode");
        QTest::addColumn<QString>("authCode");

        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QJsonObject valid{{"sub", "00000000-0000-0000-0000-000000000001"},
                                {"role", "authenticated"},
                                {"aud", "authenticated"},
                                {"exp", now + 600}};
        QJsonObject expired = valid;
        expired["exp"] = now - 10;
        QJsonObject elevated = valid;
        elevated["role"] = "service_role";
        QString tampered = forgeToken(valid);
        tampered[tampered.size() - 2] = tampered.at(tampered.size() - 2) == 'A' ? 'B' : 'A';
        const QString unsigned_ = forgeToken(valid).section('.', 0, 1) + '.';

        QTest::newRow("expired") << forgeToken(expired) << 401 << "PGRST303"
                                 << "bad_jwt";
        QTest::newRow("bad signature") << tampered << 401 << "PGRST301"
                                       << "bad_jwt";
        QTest::newRow("no signature") << unsigned_ << 401 << "PGRST301"
                                      << "bad_jwt";
        QTest::newRow("role other than anon or authenticated") << forgeToken(elevated) << 401 << "PGRST301"
                                                               << "user_not_found";
        QTest::newRow("not a token") << "garbage" << 401 << "PGRST301"
                                     << "bad_jwt";
    }

    void tokensAreCheckedForSignatureExpiryAndRole()
    {
        QFETCH(QString, token);
        QFETCH(int, restStatus);
        QFETCH(QString, restCode);
        QFETCH(QString, authCode);
        const HttpReply rest = _http->get("/rest/v1/notes?select=id", token);
        QCOMPARE(rest.status, restStatus);
        QCOMPARE(rest.object().value("code").toString(), restCode);
        const HttpReply user = _http->get("/auth/v1/user", token, versionHeader());
        QCOMPARE(user.status, 403);
        QCOMPARE(user.object().value("code").toString(), authCode);
    }

    void projectKeyIsRequired()
    {
        const HttpReply missing = _http->send("GET", "/rest/v1/notes", {}, {}, {}, false);
        QCOMPARE(missing.status, 401);
        QCOMPARE(missing.object().value("message").toString(), "No API key found in request");
        const HttpReply wrong = _http->send("POST", "/auth/v1/otp", R"({"email":"x@example.com"})",
                                            {{"apikey", "sb_publishable_wrong"}}, {}, false);
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.object().value("message").toString(), "Invalid API key");
        QCOMPARE(_server->key().size(), 46);
        QVERIFY(_server->key().startsWith("sb_publishable_"));
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        QTest::newRow("otp body not JSON") << "/auth/v1/otp" << QByteArray("{email") << 400;
        QTest::newRow("otp body an array") << "/auth/v1/otp" << QByteArray(R"(["a@example.com"])") << 400;
        QTest::newRow("otp address malformed") << "/auth/v1/otp" << QByteArray(R"({"email":"not-an-address"})") << 400;
        QTest::newRow("verify without code")
            << "/auth/v1/verify" << QByteArray(R"({"email":"a@example.com","type":"email"})") << 400;
        QTest::newRow("verify of another type")
            << "/auth/v1/verify" << QByteArray(R"({"email":"a@example.com","token":"1","type":"sms"})") << 400;
        QTest::newRow("refresh without token") << "/auth/v1/token?grant_type=refresh_token" << QByteArray("{}") << 400;
        QTest::newRow("unknown grant") << "/auth/v1/token?grant_type=password" << QByteArray("{}") << 400;
    }

    void malformedRequestsAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const HttpReply reply = _http->send("POST", path, body, versionHeader());
        QCOMPARE(reply.status, status);
        QVERIFY(!reply.object().value("code").toString().isEmpty());
        QCOMPARE(_http->get("/devserver/v1/otp?email=nobody@example.com").status, 404);
    }

    void stopsCleanlyOnSigterm() { QVERIFY(_server->stop()); }

private:
    static Headers versionHeader() { return {{"X-Supabase-Api-Version", "2024-01-01"}}; }

    HttpReply refresh(const QString& token)
    {
        return _http->postJson("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", token}}, {},
                               versionHeader());
    }

    DevServerSession* _server = nullptr;
    TestHttp* _http = nullptr;
};

QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
