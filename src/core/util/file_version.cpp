// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_version.h"

#include "util/errors.h"
#include "util/files.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

// File systems keep modification times in steps of a clock tick or coarser: two writes of the same
// size this close together may leave the same stat, so a stat this young proves nothing.
constexpr qint64 racyWindowNs = 2'000'000'000;

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

bool isRacy(const files::FileStat& stat)
{
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    return nowNs - stat.modifiedNs < racyWindowNs;
}

} // namespace

FileVersion::FileVersion(const files::FileStat& stat, const QByteArray& bytes) : _stat(stat), _digest(digestOf(bytes)) {}

bool FileVersion::sameBytes(const QByteArray& bytes) const { return isKnown() && digestOf(bytes) == _digest; }

bool FileVersion::isCurrent(const QString& path) const
{
    const std::optional<files::FileStat> now = files::FileStat::of(path);
    if (!isKnown() || !now)
        return false;
    if (*now == _stat && !isRacy(*now))
        return true;
    try {
        return sameBytes(files::read(path));
    } catch (const OmbrelError&) {
        return false;
    }
}
