// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/errors.h"

#include <QByteArray>
#include <QString>
#include <QCoroTask>

#include <optional>

// Where a session is kept between runs. Stores hold the session's text and nothing else.
class SessionStore {
public:
    virtual ~SessionStore() = default;

    // The stored text; none when nothing is stored.
    virtual QCoro::Task<std::optional<QByteArray>> load() = 0;
    // False when this store cannot keep the text; the session then lasts for the run only.
    virtual QCoro::Task<bool> save(QByteArray text) = 0;
    virtual QCoro::Task<> clear() = 0;
    // False when the store has nowhere to keep a session, so that a sign-in would last for the run only.
    virtual QCoro::Task<bool> available() { co_return true; }
};

// The operating system's credential store through QtKeychain, one entry per service and backend
// address. Where no credential store is available nothing is written anywhere: loads find nothing
// and saves report false.
class KeychainSessionStore : public SessionStore {
public:
    // The application and ombrel-cli use different services, so they never share a refresh token.
    static inline const QString applicationService = QStringLiteral("Ombrel");
    static inline const QString cliService = QStringLiteral("Ombrel CLI");

    KeychainSessionStore(QString service, QString account);

    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<bool> save(QByteArray text) override;
    QCoro::Task<> clear() override;
    QCoro::Task<bool> available() override;

private:
    QString _service;
    QString _account;
};

// Keeps nothing: no session is found at start and every session lasts for the run only. For runs
// that must not touch the user's stored session, such as tests and screenshots.
class RunOnlySessionStore : public SessionStore {
public:
    QCoro::Task<std::optional<QByteArray>> load() override { co_return std::nullopt; }
    QCoro::Task<bool> save(QByteArray) override { co_return false; }
    QCoro::Task<> clear() override { co_return; }
    QCoro::Task<bool> available() override { co_return false; }
};

// A file the user chose for a machine without a credential store. It is written atomically with
// mode 0600. A file that others may read, or a symbolic link, is refused (OmbrelError) rather than
// used; so is a file that holds no session, which is reported and left in place.
class FileSessionStore : public SessionStore {
public:
    // Far above any session the backend gives out.
    static constexpr qint64 maxSessionBytes = 64 * 1024;

    explicit FileSessionStore(QString path);

    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<bool> save(QByteArray text) override;
    QCoro::Task<> clear() override;

private:
    void refuseUnsafeFile() const;
    OmbrelError unreadable(const QString& reason) const;
    QString _path;
};
