// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth_service.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QCoroTask>

// The code field after an edit: the text it keeps and where its cursor stands.
struct CodeEdit {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int cursor MEMBER cursor)
public:
    QString text;
    int cursor = 0;

    bool operator==(const CodeEdit&) const = default;
};

// The login screen's state and its two actions: ask for a one-time code for an address, then sign
// in with the code. It lives as long as the screen shows; a request that ends after that changes
// nothing here (a verification that succeeds still signs the user in). The texts being typed stay
// in the screen's fields and come in with each action.
class LoginFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthService* auth READ auth WRITE setAuth NOTIFY authChanged REQUIRED)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit LoginFlow(QObject* parent = nullptr);

    AuthService* auth() const { return _auth; }
    void setAuth(AuthService* auth);
    bool codeSent() const { return _codeSent; }
    bool busy() const { return _busy; }
    // The message of the error box; empty when none is shown.
    const QString& error() const { return _error; }

    // Both actions are ignored while a request runs: a second code would make the first one stale.
    Q_INVOKABLE void sendCode(const QString& email);
    Q_INVOKABLE void verifyCode(const QString& email, const QString& code);
    // Back to the address stage, without an error; the screen empties its code field.
    Q_INVOKABLE void changeEmail();

    static constexpr int codeLength = 10;
    // What the code field keeps of a typed or pasted edit: its digits, at most codeLength of them,
    // with the cursor after the digits that stood before it. An edit that would make more digits
    // leaves a full code (`accepted`, the text after the last edit) as it was.
    Q_INVOKABLE static CodeEdit filterCode(const QString& edited, int cursor, const QString& accepted);

signals:
    void authChanged();
    void changed();
    // The code was accepted: the screen closes.
    void signedIn();

private:
    QCoro::Task<> _sendCode(QString email);
    QCoro::Task<> _verifyCode(QString email, QString code);
    void _set(bool codeSent, bool busy, QString error);

    QPointer<AuthService> _auth;
    bool _codeSent = false;
    bool _busy = false;
    QString _error;
};
