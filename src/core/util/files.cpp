#include "files.h"

#include "util/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <filesystem>

namespace files {

QString defaultDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw OmbrelError(QStringLiteral("The system gives no folder for application data"));
    return QDir(base).filePath(QStringLiteral("Ombrel"));
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw OmbrelError(QStringLiteral("Cannot create the folder %1").arg(path));
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    makeFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OmbrelError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        throw OmbrelError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    if (!file.commit())
        throw OmbrelError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

bool tryMove(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    return !error;
}

void move(const QString& from, const QString& to)
{
    if (!tryMove(from, to))
        throw OmbrelError(QStringLiteral("Cannot move %1 to %2").arg(from, to));
}

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OmbrelError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw OmbrelError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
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
