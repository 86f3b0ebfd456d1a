// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include "util/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

[[noreturn]] void fail(const QString& action, const QString& path, int error)
{
    throw OmbrelError(QStringLiteral("%1 %2: %3").arg(action, path, qt_error_string(error)));
}

[[noreturn]] void failWrite(const QString& path, int error) { fail(QStringLiteral("Kan inte skriva"), path, error); }

// A new, empty file with a name of its own in the folder; the file descriptor and the name.
std::pair<int, QByteArray> openTemporary(const QString& folder)
{
    constexpr int attempts = 100;
    int error = EEXIST;
    for (int attempt = 0; attempt < attempts && error == EEXIST; ++attempt) {
        const QString name = QStringLiteral(".ombrel-%1.tmp").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, path};
        error = errno;
    }
    failWrite(folder, error);
}

FileStat statOf(const struct stat& status)
{
    return FileStat{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                    qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// Writes everything, flushes it to the disk and closes; the system's error number, 0 when all went
// well. `written` receives the stat of the file before it is closed.
int writeSyncAndClose(int fd, const QByteArray& bytes, FileStat& written)
{
    int error = 0;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written >= 0)
            done += written;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    struct stat status {};
    if (error == 0 && ::fstat(fd, &status) != 0)
        error = errno;
    written = statOf(status);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A temporary file beside the target that holds the bytes, flushed to the disk; its name and stat.
// The caller puts it in place or removes it.
QByteArray stage(const QString& target, const QByteArray& bytes, FileStat& written)
{
    const QString folder = QFileInfo(target).absolutePath();
    makeFolder(folder);
    const auto [fd, temporary] = openTemporary(folder);
    if (const int error = writeSyncAndClose(fd, bytes, written)) {
        ::unlink(temporary.constData());
        failWrite(target, error);
    }
    return temporary;
}

// A file that is replaced keeps its permissions.
void keepPermissions(const QByteArray& target, const QByteArray& temporary)
{
    struct stat status {};
    if (::stat(target.constData(), &status) == 0 && S_ISREG(status.st_mode))
        ::chmod(temporary.constData(), status.st_mode & 07777);
}

[[noreturn]] void failNotRegular(const QString& path)
{
    throw OmbrelError(QStringLiteral("Kan inte läsa %1: det är ingen vanlig fil").arg(path));
}

std::error_code rename(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    return error;
}

} // namespace

std::optional<FileStat> FileStat::of(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return statOf(status);
}

QString defaultDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw OmbrelError(QStringLiteral("Systemet anger ingen mapp för programdata"));
    return QDir(base).filePath(QStringLiteral("Ombrel"));
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw OmbrelError(QStringLiteral("Kan inte skapa mappen %1").arg(path));
}

void refuseLink(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        throw OmbrelError(QStringLiteral("%1 är en symbolisk länk (till %2); datamappens egna mappar följs aldrig")
                              .arg(path, info.symLinkTarget()));
}

FileStat writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    FileStat written;
    const QByteArray temporary = stage(path, bytes, written);
    keepPermissions(target, temporary);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failWrite(path, error);
    }
    return written;
}

bool createAtomically(const QString& path, const QByteArray& bytes, FileStat* written)
{
    FileStat staged;
    const QByteArray temporary = stage(path, bytes, staged);
    if (written)
        *written = staged;
    // link() never replaces: of several processes creating one name, exactly one succeeds.
    const int linked = ::link(temporary.constData(), QFile::encodeName(path).constData());
    const int error = errno;
    ::unlink(temporary.constData());
    if (linked == 0)
        return true;
    if (error == EEXIST)
        return false;
    failWrite(path, error);
}

bool tryMove(const QString& from, const QString& to) { return !rename(from, to); }

void move(const QString& from, const QString& to)
{
    if (const std::error_code error = rename(from, to))
        throw OmbrelError(
            QStringLiteral("Kan inte flytta %1 till %2: %3").arg(from, to, QString::fromStdString(error.message())));
}

QByteArray read(const QString& path, FileStat* stat) { return read(path, std::numeric_limits<qint64>::max(), QString(), stat); }

QByteArray read(const QString& path, qint64 maxBytes, const QString& limitText, FileStat* stat)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        failNotRegular(path);
    // Opened without blocking, so that a pipe put in the file's place meanwhile cannot stall the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("Kan inte läsa"), path, errno);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        failNotRegular(path);
    }
    if (stat)
        *stat = statOf(status);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw OmbrelError(QStringLiteral("Kan inte läsa %1: %2").arg(path, file.errorString()));
    }
    const QString tooLarge = QStringLiteral("Kan inte läsa %1: den är större än gränsen %2").arg(path, limitText);
    if (status.st_size > maxBytes)
        throw OmbrelError(tooLarge);
    // The file may grow while it is read.
    QByteArray bytes = maxBytes < std::numeric_limits<qint64>::max() ? file.read(maxBytes + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw OmbrelError(QStringLiteral("Kan inte läsa %1: %2").arg(path, file.errorString()));
    if (bytes.size() > maxBytes)
        throw OmbrelError(tooLarge);
    return bytes;
}

namespace {

// Reads from the descriptor until its end into the front of the buffer, growing it; the bytes
// read, or none on an error or once more than `maxBytes` stand in the buffer. A read that stops
// at the size the file's stat gave, with room left for more, has met the end: the read that
// would say so is spared. A file that grows meanwhile is read on to its new end.
std::optional<qint64> readToEnd(int fd, qint64 statSize, qint64 maxBytes, QByteArray& buffer)
{
    qint64 at = 0;
    while (true) {
        if (at > maxBytes)
            return std::nullopt;
        if (buffer.size() == at)
            buffer.resize(std::min(at * 2, maxBytes + 1));
        const ssize_t got = ::read(fd, buffer.data() + at, size_t(buffer.size() - at));
        if (got == 0)
            return at;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        at += std::max<ssize_t>(got, 0);
        if (got > 0 && at == statSize && at < buffer.size())
            return at;
    }
}

} // namespace

std::optional<QByteArrayView> readInto(const QString& path, qint64 maxBytes, QByteArray& buffer, FileStat* stat)
{
    // Opened without blocking, so that a pipe put in the file's place cannot stall the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<qint64> size;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytes) {
        // Room for one byte more than the file holds, so that its end is seen without growing.
        if (buffer.size() <= status.st_size)
            buffer.resize(qsizetype(std::max<qint64>(status.st_size + 1, 4096)));
        size = readToEnd(fd, status.st_size, maxBytes, buffer);
    }
    ::close(fd);
    if (!size)
        return std::nullopt;
    if (stat)
        *stat = statOf(status);
    return QByteArrayView(buffer.constData(), qsizetype(*size));
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace files
