// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "login_flow.h"

#include "auth_service.h"
#include "backend_error.h"
#include "util/errors.h"

#include <algorithm>

namespace {

const QString invalidAddress = QStringLiteral("Skriv en giltig email-adress");
const QString sendFailed = QStringLiteral("Kunde inte skicka kod: ");
const QString codeTooShort = QStringLiteral("Skriv hela koden från mailet");
const QString codeRefused = QStringLiteral("Felaktig eller utgången kod");
// The local check counts characters after trimming, not digits, so "12 3" passes with 4; the code
// field itself allows up to codeLength (10) digits.
constexpr int shortestCode = 4;
// HTTP's Too Many Requests status.
constexpr int tooManyRequests = 429;

QString describe(const std::exception& error)
{
    // OmbrelError carries a message of its own; any other exception falls back to what(), decoded
    // from the local 8-bit encoding.
    if (const auto* own = dynamic_cast<const OmbrelError*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

// A refused code reads the same whatever the reason, except when the backend asks the user to wait:
// another code typed at once would be refused too.
QString verifyFailure(const std::exception& error)
{
    const auto* backend = dynamic_cast<const BackendError*>(&error);
    // A BackendError with status 429 shows the backend's own message; status 400, or any exception
    // that is not a BackendError, shows codeRefused.
    return backend && backend->status() == tooManyRequests ? backend->message() : codeRefused;
}

QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        // Only ASCII 0 to 9 are kept: "12 3-4" gives "1234".
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

} // namespace

LoginFlow::LoginFlow(QObject* parent) : QObject(parent) {}

void LoginFlow::setAuth(AuthService* auth)
{
    // Setting the same service again emits nothing. Because _auth is a QPointer, it turns null
    // when the service is destroyed, and both actions are then ignored.
    if (_auth == auth)
        return;
    _auth = auth;
    emit authChanged();
}

void LoginFlow::sendCode(const QString& email)
{
    if (_busy || !_auth)
        return;
    const QString address = email.trimmed();
    // Only an empty address or one without '@' is refused here; the stage (_codeSent) stays as it
    // was and only the error is shown.
    if (address.isEmpty() || !address.contains(u'@')) {
        _set(_codeSent, _busy, invalidAddress);
        return;
    }
    _sendCode(address);
}

void LoginFlow::verifyCode(const QString& email, const QString& code)
{
    if (_busy || !_auth)
        return;
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.size() < shortestCode) {
        _set(_codeSent, _busy, codeTooShort);
        return;
    }
    // The address is trimmed the same way as in sendCode, so the one verified matches the one the
    // code was sent to.
    _verifyCode(email.trimmed(), trimmedCode);
}

// busy is left as it is, so a request already running still clears it when it ends.
void LoginFlow::changeEmail() { _set(false, _busy, {}); }

QCoro::Task<> LoginFlow::_sendCode(QString email)
{
    // The flow may be destroyed with the screen while the request awaits; self is then null and no
    // member is touched.
    QPointer<LoginFlow> self(this);
    // busy is set before the await, so both actions are ignored until the request ends; any old
    // error is cleared.
    _set(_codeSent, true, {});
    try {
        co_await _auth->requestOtp(email);
    } catch (const std::exception& error) {
        // The stage is kept, so a failed resend at the code stage stays at the code stage.
        if (self)
            _set(_codeSent, false, sendFailed + describe(error));
        co_return;
    }
    if (self)
        _set(true, false, {});
}

QCoro::Task<> LoginFlow::_verifyCode(QString email, QString code)
{
    QPointer<LoginFlow> self(this);
    _set(_codeSent, true, {});
    try {
        co_await _auth->verifyOtp(email, code);
    } catch (const std::exception& error) {
        if (self)
            _set(_codeSent, false, verifyFailure(error));
        co_return;
    }
    // On success busy stays true, so the actions stay blocked until the screen closes.
    if (self)
        emit signedIn();
}

void LoginFlow::_set(bool codeSent, bool busy, QString error)
{
    _codeSent = codeSent;
    _busy = busy;
    _error = std::move(error);
    // One signal covers all three properties, which always change together.
    emit changed();
}

CodeEdit LoginFlow::filterCode(const QString& edited, int cursor, const QString& accepted)
{
    // The cursor counts the digits before it: "12a3" with the cursor at 3 gives "123" with the
    // cursor at 2.
    CodeEdit result{digitsOf(edited), int(digitsOf(QStringView(edited).left(cursor)).size())};
    if (result.text.size() > codeLength) {
        // With accepted "0123456789" (10 digits), a paste that makes 12 digits keeps accepted and
        // clamps the cursor to 10. With only 8 accepted digits, the first 10 new digits are kept.
        result.text = accepted.size() >= codeLength ? accepted : result.text.left(codeLength);
        result.cursor = std::min(result.cursor, int(result.text.size()));
    }
    return result;
}
