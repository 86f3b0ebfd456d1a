#include "session_store.h"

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

FileSessionStore::FileSessionStore(QString path) : _path(std::move(path)) {}

void FileSessionStore::refuseIfOthersCanRead() const
{
    constexpr QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo file(_path);
    if (file.exists() && (file.permissions() & others))
        throw OmbrelError(QStringLiteral("Sessionsfilen %1 kan läsas av andra användare; ändra det med chmod 600 %1").arg(_path));
}

QCoro::Task<std::optional<QByteArray>> FileSessionStore::load()
{
    refuseIfOthersCanRead();
    QFile file(_path);
    if (!file.exists())
        co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw OmbrelError(QStringLiteral("Kan inte läsa sessionsfilen %1: %2").arg(_path, file.errorString()));
    co_return file.readAll();
}

QCoro::Task<bool> FileSessionStore::save(QByteArray text)
{
    refuseIfOthersCanRead();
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
    if (file.exists() && !file.remove())
        throw OmbrelError(QStringLiteral("Kan inte ta bort sessionsfilen %1: %2").arg(_path, file.errorString()));
    co_return;
}
