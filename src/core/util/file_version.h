// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/files.h"

#include <QByteArray>
#include <QString>

// A version of a file as this program last read or wrote it: its stat and a digest of its bytes.
// Telling whether another program has changed the file since costs one stat in the usual case;
// only a changed stat, or a modification too recent for the system's clock to tell two writes
// apart, makes the file be read again.
class FileVersion {
public:
    FileVersion() = default;
    FileVersion(const files::FileStat& stat, const QByteArray& bytes);

    bool isKnown() const { return !_digest.isEmpty(); }
    const files::FileStat& stat() const { return _stat; }
    // The digest of the bytes; empty when unknown.
    const QByteArray& digest() const { return _digest; }

    // Whether the file at the path holds these bytes still. A missing or unreadable file does not.
    bool isCurrent(const QString& path) const;
    bool sameBytes(const QByteArray& bytes) const;
    bool sameBytes(const FileVersion& other) const { return isKnown() && _digest == other._digest; }

    bool operator==(const FileVersion&) const = default;

private:
    files::FileStat _stat;
    QByteArray _digest;
};
