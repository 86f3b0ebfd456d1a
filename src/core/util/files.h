// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace files {

// What the system says about a file without reading it: which file it is, its size and when it was
// last modified.
struct FileStat {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileStat&) const = default;

    // None when nothing stands at the path; a folder, a link or a device gives a stat too.
    static std::optional<FileStat> of(const QString& path);
};

// The folder "Ombrel" in the user's application-support directory; throws when the platform has none.
QString defaultDataDir();

// Creates the folder with all missing parents; throws OmbrelError when it cannot.
void makeFolder(const QString& path);

// Throws OmbrelError naming the path when it is a symbolic link: the data folder's own folders are
// never followed, wherever a link may point.
void refuseLink(const QString& path);

// Writes the bytes to a temporary file beside the target, flushes it to the disk and renames it over
// the target, so the previous content stays whole when anything fails. A link at the target is
// replaced, not followed. Throws OmbrelError with the system's reason. The stat of the file written.
FileStat writeAtomically(const QString& path, const QByteArray& bytes);

// Like writeAtomically, but never replaces anything, also against other processes: false when
// something already stands at the path. Either the whole content appears at the path or nothing.
// `written`, when given, receives the stat of the file made.
bool createAtomically(const QString& path, const QByteArray& bytes, FileStat* written = nullptr);

// Renames a file, replacing what stands at the target; throws OmbrelError with the system's reason.
void move(const QString& from, const QString& to);
bool tryMove(const QString& from, const QString& to);

// Reads the whole of a regular file (or a link to one); a folder, a pipe or a device is refused
// without being read. Throws OmbrelError. `stat`, when given, receives the stat of the file read.
QByteArray read(const QString& path, FileStat* stat = nullptr);
// The same for a file that may hold at most `maxBytes`; a larger one is refused with an error that
// names `limitText`, without being read into memory.
QByteArray read(const QString& path, qint64 maxBytes, const QString& limitText, FileStat* stat = nullptr);

// Reads the whole of a regular file of at most `maxBytes` into the front of `buffer`, which keeps
// its room for the next file (the buffer only grows): one open, one fstat and the reads. None when
// the file is no regular file, is larger or cannot be read; read() then tells why. `stat`, when
// given, receives the stat of the file read. For readers of many files in a row.
std::optional<QByteArrayView> readInto(const QString& path, qint64 maxBytes, QByteArray& buffer, FileStat* stat = nullptr);

// Strict UTF-8: none when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8(const QByteArray& bytes);

} // namespace files
