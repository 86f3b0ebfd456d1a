#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// The folder "Ombrel" in the user's application-support directory; throws when the platform has none.
QString defaultDataDir();

// Creates the folder with all missing parents; throws OmbrelError when it cannot.
void makeFolder(const QString& path);

// Writes the bytes to a temporary file beside the target, flushes it and renames it over the
// target, so the previous content stays whole when anything fails. Throws OmbrelError.
void writeAtomically(const QString& path, const QByteArray& bytes);

// Renames a file, replacing what stands at the target; throws OmbrelError.
void move(const QString& from, const QString& to);
bool tryMove(const QString& from, const QString& to);

// Reads the whole file; throws OmbrelError.
QByteArray read(const QString& path);

// Strict UTF-8: none when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

} // namespace files
