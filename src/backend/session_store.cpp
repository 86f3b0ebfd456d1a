// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_store.h"

#include "session.h"
#include "util/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs a keychain job to its end; the job is deleted afterwards.
template<typename Job>
QCoro::Task<std::unique_ptr<Job>> run(std::unique_ptr<Job> job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    co_return job;
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service, QString account)
    : _service(std::move(service)), _account(std::move(account))
{}

QCoro::Task<std::optional<QByteArray>> KeychainSessionStore::load()
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(_service);
    job->setKey(_account);
    job = co_await run(std::move(job));
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job->binaryData();
}

QCoro::Task<bool> KeychainSessionStore::save(QByteArray text)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(_service);
    job->setKey(_account);
    job->setBinaryData(text);
    job = co_await run(std::move(job));
    co_return job->error() == QKeychain::NoError;
}

QCoro::Task<> KeychainSessionStore::clear()
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(_service);
    job->setKey(_account);
    co_await run(std::move(job));
}

QCoro::Task<bool> KeychainSessionStore::available()
{
    // Reading answers "not found" from a working store and another error where there is none.
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(_service);
    job->setKey(_account);
    job = co_await run(std::move(job));
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

FileSessionStore::FileSessionStore(QString path) : _path(std::move(path)) {}

void FileSessionStore::refuseUnsafeFile() const
{
    constexpr QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo file(_path);
    // A link would send the session wherever it points, and a write through it would overwrite that file.
    if (file.isSymLink())
        throw OmbrelError(
            QStringLiteral("Sessionsfilen %1 är en symbolisk länk och används inte; ange sökvägen till en vanlig fil")
                .arg(_path));
    if (file.exists() && (file.permissions() & others))
        throw OmbrelError(QStringLiteral("Sessionsfilen %1 kan läsas av andra användare; ändra det med chmod 600 %1").arg(_path));
}

QCoro::Task<std::optional<QByteArray>> FileSessionStore::load()
{
    refuseUnsafeFile();
    QFile file(_path);
    if (!file.exists())
        co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(file.errorString());
    const QByteArray text = file.read(maxSessionBytes + 1);
    // The file is left as it is: it may be the user's own, or a session worth saving by hand.
    if (text.size() > maxSessionBytes || !Session::fromJson(text))
        throw unreadable(QStringLiteral("den innehåller ingen session; filen lämnas orörd, ta bort den och logga in igen"));
    co_return text;
}

QCoro::Task<bool> FileSessionStore::save(QByteArray text)
{
    refuseUnsafeFile();
    QSaveFile file(_path);
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(text) == text.size() && file.commit();
    if (!written)
        throw OmbrelError(QStringLiteral("Kan inte skriva sessionsfilen %1: %2").arg(_path, file.errorString()));
    co_return true;
}

QCoro::Task<> FileSessionStore::clear()
{
    QFile file(_path);
    if ((file.exists() || QFileInfo(_path).isSymLink()) && !file.remove())
        throw OmbrelError(QStringLiteral("Kan inte ta bort sessionsfilen %1: %2").arg(_path, file.errorString()));
    co_return;
}

OmbrelError FileSessionStore::unreadable(const QString& reason) const
{
    return OmbrelError(QStringLiteral("sessionsfilen kunde inte läsas: %1: %2").arg(_path, reason));
}
