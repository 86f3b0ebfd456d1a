// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth_api.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace {

// Every served path starts with this; dispatch strips it to get the endpoint name.
const QString prefix = QStringLiteral("/auth/v1/");

// An answer in the auth service's error shape.
class AuthError : public std::runtime_error {
public:
    AuthError(int status, QString code, QString message)
        : std::runtime_error(message.toStdString()), status(status), code(std::move(code)), message(std::move(message))
    {}

    ApiResponse response(const ApiRequest& request) const
    {
        // Without the version header the body uses the older shape, with a numeric code and
        // error_code. With it, the body holds the string code and message, and the header is
        // echoed back.
        const QByteArray version = request.header("x-supabase-api-version");
        ApiResponse answer = version.isEmpty()
            ? ApiResponse::json(status, QJsonObject{{"code", status}, {"error_code", code}, {"msg", message}})
            : ApiResponse::json(status, QJsonObject{{"code", code}, {"message", message}});
        if (!version.isEmpty())
            answer.withHeader("X-Supabase-Api-Version", version);
        // The error code header is added in both shapes.
        return answer.withHeader("x-sb-error-code", code.toUtf8());
    }

    int status;
    QString code;
    QString message;
};

QJsonObject bodyObject(const ApiRequest& request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // A body that parses but is not an object, such as an array, is refused here as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw AuthError(400, QStringLiteral("bad_json"),
                        QStringLiteral("Could not parse request body as JSON: ") + error.errorString());
    return document.object();
}

AuthError invalidEmail()
{
    return AuthError(400, QStringLiteral("validation_failed"),
                     QStringLiteral("Unable to validate email address: invalid format"));
}

bool hasControlCharacter(const QString& text)
{
    // Matches Unicode category Cc, which includes NUL, tab and newline. Trimming runs first, so
    // only control characters inside the address reach this check.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The address as accounts are keyed: trimmed, lower-cased, without the dot a fully qualified domain
// may end in. Control characters are refused rather than cut, since the database would end the
// text at a NUL and so reach another account.
QString normalisedEmail(const QJsonObject& body)
{
    // A missing or non-string email gives 422, not 400.
    if (!body.value("email").isString())
        throw AuthError(422, QStringLiteral("validation_failed"),
                        QStringLiteral("Only an email address or phone number should be provided."));
    static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    QString email = body.value("email").toString().trimmed().toLower();
    if (hasControlCharacter(email))
        throw invalidEmail();
    if (email.endsWith(u'.'))
        email.chop(1);
    // The length limit is checked after the dot is removed and counts UTF-16 units.
    if (!form.match(email).hasMatch() || email.size() > 255)
        throw invalidEmail();
    return email;
}

// Refresh tokens are stored only as this hex SHA-256 digest; lookups hash the presented token the
// same way.
QString tokenDigest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString randomToken()
{
    // 24 random bytes are filled as six 32-bit words and encoded as base64url without padding,
    // which gives 32 characters.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

AuthError badJwt(const Jwt::Rejected& rejected)
{
    // Only an expired token gets the expiry message; every other rejection is reported as a
    // signature failure.
    const QString reason = rejected.failure == Jwt::Failure::Expired
        ? QStringLiteral("token has invalid claims: token is expired")
        : QStringLiteral("unable to parse or verify signature, token signature is invalid");
    return AuthError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: ") + reason);
}

} // namespace

AuthApi::AuthApi(PgConnection& admin, const Jwt& jwt, OtpMailbox& mailbox, const AuthSettings& settings, QString issuer)
    : _admin(admin), _jwt(jwt), _mailbox(mailbox), _settings(settings), _attempts(settings), _issuer(std::move(issuer))
{}

bool AuthApi::serves(const QString& path) const { return path.startsWith(prefix); }

ApiResponse AuthApi::handle(const ApiRequest& request)
{
    // AuthError and PgError become responses; any other exception passes to the caller.
    try {
        return dispatch(request);
    } catch (const AuthError& error) {
        return error.response(request);
    } catch (const PgError& error) {
        // The database detail goes only to the log, and the client sees a generic 500.
        qWarning().noquote() << "auth: database error:" << error.message;
        return AuthError(500, QStringLiteral("unexpected_failure"), QStringLiteral("Database error")).response(request);
    }
}

ApiResponse AuthApi::dispatch(const ApiRequest& request)
{
    // For example, "/auth/v1/verify" gives "verify".
    const QString endpoint = request.path.mid(prefix.size());
    const bool post = request.method == QLatin1String("POST");
    if (post && endpoint == QLatin1String("otp"))
        return requestCode(request);
    if (post && endpoint == QLatin1String("verify"))
        return verifyCode(request);
    if (post && endpoint == QLatin1String("token"))
        return refresh(request);
    if (post && endpoint == QLatin1String("logout"))
        return logout(request);
    if (request.method == QLatin1String("GET") && endpoint == QLatin1String("user"))
        return currentUser(request);
    // Any other method and endpoint pair, such as GET otp, is a 404.
    throw AuthError(404, QStringLiteral("not_found"), QStringLiteral("Not Found"));
}

ApiResponse AuthApi::requestCode(const ApiRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QString email = normalisedEmail(body);
    // The send rate is checked before the user is looked up or created, so a refused request
    // creates no account.
    const int wait = _mailbox.secondsUntilNextSend(email);
    if (wait > 0)
        throw AuthError(429, QStringLiteral("over_email_send_rate_limit"),
                        QStringLiteral("For security purposes, you can only request this after %1 seconds.").arg(wait));
    // create_user defaults to true when it is absent.
    ensureUser(email, body.value("create_user").toBool(true));
    const QString code = _mailbox.send(email);
    qInfo().noquote() << "one-time code for" << email << "is" << code;
    // Success has an empty object body; the code goes only through the mailbox and the log.
    return ApiResponse::json(200, QJsonObject{});
}

ApiResponse AuthApi::verifyCode(const ApiRequest& request)
{
    const QJsonObject body = bodyObject(request);
    static const QStringList emailTypes{"email", "magiclink", "signup"};
    if (!emailTypes.contains(body.value("type").toString()))
        throw AuthError(400, QStringLiteral("validation_failed"), QStringLiteral("Verify requires a verification type"));
    if (!body.value("token").isString())
        throw AuthError(400, QStringLiteral("validation_failed"),
                        QStringLiteral("Verify requires either a token or a token hash"));
    const QString email = normalisedEmail(body);
    // Attempts are limited both per address and per client network address. Every key must have an
    // attempt left, and each one is charged on a wrong code, so neither many addresses from one
    // client nor many clients on one address get extra guesses.
    const QStringList attemptKeys{QStringLiteral("address ") + email, QStringLiteral("client ") + request.peer.toString()};
    for (const QString& key : attemptKeys) {
        // This check comes before redeem, so once a key is out of attempts even the right code
        // gets a 429 and redeem is never called.
        if (!_attempts.allows(key))
            throw AuthError(429, QStringLiteral("over_request_rate_limit"), QStringLiteral("Request rate limit reached"));
    }
    if (!_mailbox.redeem(email, body.value("token").toString())) {
        for (const QString& key : attemptKeys)
            _attempts.spend(key);
        throw AuthError(403, QStringLiteral("otp_expired"), QStringLiteral("Token has expired or is invalid"));
    }
    // The user update, the session insert and the refresh token insert in issueSession share this
    // transaction; commit is reached only if every step returned.
    PgTransaction transaction(_admin);
    const PgResult user
        = _admin.exec(QStringLiteral("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()),"
                                     " last_sign_in_at = now(), updated_at = now() where email = $1 returning id"),
                      {email});
    // A redeemed code with no matching user is answered like a wrong code, but spends no attempts.
    if (user.rows() != 1)
        throw AuthError(403, QStringLiteral("otp_expired"), QStringLiteral("Token has expired or is invalid"));
    const QString userId = user.text(0, 0);
    const QString sessionId
        = _admin
              .exec(QStringLiteral("insert into auth.sessions (id, user_id) values (gen_random_uuid(), $1) returning id"),
                    {userId})
              .text(0, 0);
    ApiResponse response = issueSession(userId, sessionId);
    transaction.commit();
    return response;
}

ApiResponse AuthApi::refresh(const ApiRequest& request)
{
    // grant_type comes from the query string, not the body, and only refresh_token is accepted.
    if (request.queryValue(QStringLiteral("grant_type")) != QLatin1String("refresh_token"))
        throw AuthError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("unsupported_grant_type"));
    const QJsonObject body = bodyObject(request);
    const QString token = body.value("refresh_token").toString();
    if (token.isEmpty())
        throw AuthError(400, QStringLiteral("validation_failed"), QStringLiteral("Refresh token is not valid"));
    const PgResult found
        = _admin.exec(QStringLiteral("select user_id, session_id, revoked from auth.refresh_tokens where token_hash = $1"),
                      {tokenDigest(token)});
    if (found.rows() == 0)
        throw AuthError(400, QStringLiteral("refresh_token_not_found"),
                        QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    const QString userId = found.text(0, 0);
    const QString sessionId = found.text(0, 1);
    // The boolean comes back in text form, so "t" means the token was already exchanged.
    if (found.text(0, 2) == QLatin1String("t")) {
        // A spent token presented again: the session may have been stolen, so it ends.
        _admin.exec(QStringLiteral("delete from auth.sessions where id = $1"), {sessionId});
        throw AuthError(400, QStringLiteral("refresh_token_already_used"), QStringLiteral("Invalid Refresh Token: Already Used"));
    }
    // Revokes the presented token and issues a new one together, so each refresh token can be
    // exchanged once.
    PgTransaction transaction(_admin);
    _admin.exec(QStringLiteral("update auth.refresh_tokens set revoked = true where token_hash = $1"), {tokenDigest(token)});
    _admin.exec(QStringLiteral("update auth.sessions set updated_at = now() where id = $1"), {sessionId});
    ApiResponse response = issueSession(userId, sessionId);
    transaction.commit();
    return response;
}

ApiResponse AuthApi::logout(const ApiRequest& request)
{
    const QJsonObject claims = authenticatedClaims(request);
    const QString scope = request.queryValue(QStringLiteral("scope"));
    const QString sessionId = claims.value("session_id").toString();
    const QString userId = claims.value("sub").toString();
    // An empty scope counts as global and ends every session of the user; local ends only this
    // one, and others ends all but this one.
    if (scope.isEmpty() || scope == QLatin1String("global"))
        _admin.exec(QStringLiteral("delete from auth.sessions where user_id = $1"), {userId});
    else if (scope == QLatin1String("local"))
        _admin.exec(QStringLiteral("delete from auth.sessions where id = $1"), {sessionId});
    else if (scope == QLatin1String("others"))
        _admin.exec(QStringLiteral("delete from auth.sessions where user_id = $1 and id <> $2"), {userId, sessionId});
    else
        throw AuthError(400, QStringLiteral("validation_failed"), QStringLiteral("Unsupported logout scope \"%1\"").arg(scope));
    // 204 with no body.
    return ApiResponse::empty(204);
}

ApiResponse AuthApi::currentUser(const ApiRequest& request)
{
    return ApiResponse::json(200, userObject(authenticatedClaims(request).value("sub").toString()));
}

QJsonObject AuthApi::authenticatedClaims(const ApiRequest& request)
{
    const QString token = CallerResolver::bearerToken(request);
    if (token.isEmpty())
        throw AuthError(401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a valid Bearer token"));
    const auto verified = _jwt.verify(token);
    if (const auto* rejected = std::get_if<Jwt::Rejected>(&verified))
        throw badJwt(*rejected);
    const QJsonObject claims = std::get<QJsonObject>(verified);
    // The token must still name an existing user and session, so logging out or reuse detection
    // also stops access tokens that have not yet expired. The comparison is made as text, so a sub
    // that is not a uuid matches nothing instead of failing a cast.
    const PgResult user
        = _admin.exec(QStringLiteral("select 1 from auth.users where id::text = $1"), {claims.value("sub").toString()});
    if (user.rows() == 0)
        throw AuthError(403, QStringLiteral("user_not_found"), QStringLiteral("User from sub claim in JWT does not exist"));
    const PgResult session
        = _admin.exec(QStringLiteral("select 1 from auth.sessions where id::text = $1"), {claims.value("session_id").toString()});
    if (session.rows() == 0)
        throw AuthError(403, QStringLiteral("session_not_found"),
                        QStringLiteral("Session from session_id claim in JWT does not exist"));
    return claims;
}

QString AuthApi::ensureUser(const QString& email, bool mayCreate)
{
    // This also stamps confirmation_sent_at on an existing row and returns its id and whether it
    // is confirmed, as "t" or "f".
    const PgResult existing = _admin.exec(QStringLiteral("update auth.users set confirmation_sent_at = now() where email = $1"
                                                         " returning id, email_confirmed_at is not null"),
                                          {email});
    // An existing user is returned if creation is allowed or the user is confirmed; an unconfirmed
    // or missing user with create_user false gets otp_disabled.
    if (existing.rows() == 1 && (mayCreate || existing.text(0, 1) == QLatin1String("t")))
        return existing.text(0, 0);
    if (!mayCreate)
        throw AuthError(422, QStringLiteral("otp_disabled"), QStringLiteral("Signups not allowed for otp"));
    // A new user starts unconfirmed, with email as its only provider; verifyCode sets the
    // confirmation time.
    return _admin
        .exec(QStringLiteral("insert into auth.users (id, aud, role, email, confirmation_sent_at,"
                             " raw_app_meta_data, raw_user_meta_data)"
                             " values (gen_random_uuid(), 'authenticated', 'authenticated', $1, now(),"
                             " '{\"provider\":\"email\",\"providers\":[\"email\"]}', '{}') returning id"),
              {email})
        .text(0, 0);
}

ApiResponse AuthApi::issueSession(const QString& userId, const QString& sessionId)
{
    const QJsonObject user = userObject(userId);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With a TTL of 3600 issued at second 1000, exp and expires_at are both 4600.
    const qint64 expiresAt = now + _settings.accessTokenTtlSeconds;
    // The claims repeat the user's email and metadata, and record a one-time-code sign-in with
    // session_id, which authenticatedClaims later checks.
    const QJsonObject claims{{"iss", _issuer},
                             {"sub", userId},
                             {"aud", "authenticated"},
                             {"exp", expiresAt},
                             {"iat", now},
                             {"email", user.value("email")},
                             {"phone", ""},
                             {"app_metadata", user.value("app_metadata")},
                             {"user_metadata", user.value("user_metadata")},
                             {"role", "authenticated"},
                             {"aal", "aal1"},
                             {"amr", QJsonArray{QJsonObject{{"method", "otp"}, {"timestamp", now}}}},
                             {"session_id", sessionId},
                             {"is_anonymous", false}};
    return ApiResponse::json(200,
                             QJsonObject{{"access_token", _jwt.sign(claims)},
                                         {"token_type", "bearer"},
                                         {"expires_in", _settings.accessTokenTtlSeconds},
                                         {"expires_at", expiresAt},
                                         {"refresh_token", newRefreshToken(userId, sessionId)},
                                         {"user", user}});
}

QString AuthApi::newRefreshToken(const QString& userId, const QString& sessionId)
{
    const QString token = randomToken();
    _admin.exec(QStringLiteral("insert into auth.refresh_tokens (token_hash, user_id, session_id)"
                               " values ($1, $2, $3)"),
                {tokenDigest(token), userId, sessionId});
    return token;
}

QJsonObject AuthApi::userObject(const QString& userId)
{
    // The JSON object is built in SQL, returned as text and parsed back here; phone and identities
    // are fixed values.
    const PgResult row
        = _admin.exec(QStringLiteral("select json_build_object('id', id, 'aud', aud, 'role', role, 'email', email,"
                                     " 'email_confirmed_at', email_confirmed_at, 'phone', '',"
                                     " 'confirmation_sent_at', confirmation_sent_at, 'confirmed_at', email_confirmed_at,"
                                     " 'last_sign_in_at', last_sign_in_at, 'app_metadata', raw_app_meta_data,"
                                     " 'user_metadata', raw_user_meta_data, 'identities', '[]'::json,"
                                     " 'created_at', created_at, 'updated_at', updated_at, 'is_anonymous', false)::text"
                                     " from auth.users where id = $1"),
                      {userId});
    // A deleted user gives the same error as a bad sub claim.
    if (row.rows() == 0)
        throw AuthError(403, QStringLiteral("user_not_found"), QStringLiteral("User from sub claim in JWT does not exist"));
    return QJsonDocument::fromJson(row.bytes(0, 0)).object();
}
