// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_body.h"

#include <algorithm>
#include <cctype>
#include <utility>

ChunkedBody::Verdict ChunkedBody::feed(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size() && _verdict == Verdict::Incomplete; ++i) {
        if (_part == Part::Data) {
            const qint64 taken = std::min<qint64>(_dataLeft, bytes.size() - i);
            _dataLeft -= taken;
            i += taken - 1;
            if (_dataLeft == 0)
                _part = Part::DataEnd;
            continue;
        }
        _verdict = readLine(bytes[i]);
    }
    return _verdict;
}

// Collects a line up to its LF; a CR before the LF is dropped.
ChunkedBody::Verdict ChunkedBody::readLine(char c)
{
    if (c != '\n') {
        if (_line.size() >= maxLine)
            return Verdict::Malformed;
        _line.append(c);
        return Verdict::Incomplete;
    }
    if (_line.endsWith('\r'))
        _line.chop(1);
    const QByteArray line = std::exchange(_line, {});
    switch (_part) {
    case Part::SizeLine: return readSize(line);
    case Part::DataEnd: _part = Part::SizeLine; return line.isEmpty() ? Verdict::Incomplete : Verdict::Malformed;
    case Part::Trailer: return line.isEmpty() ? Verdict::Complete : Verdict::Incomplete;
    case Part::Data: break;
    }
    return Verdict::Malformed;
}

ChunkedBody::Verdict ChunkedBody::readSize(const QByteArray& line)
{
    // A chunk extension after ";" is allowed and ignored.
    const qsizetype extension = line.indexOf(';');
    const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
    if (digits.isEmpty() || digits.size() > maxSizeDigits)
        return Verdict::Malformed;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return Verdict::Malformed;
    }
    const qulonglong size = digits.toULongLong(nullptr, 16);
    // No body of this service could hold such a chunk: the size is nonsense, not merely large.
    if (size > qulonglong(_limit))
        return Verdict::Malformed;
    if (size > qulonglong(_budget))
        return Verdict::TooLarge;
    _budget -= qint64(size);
    _dataLeft = qint64(size);
    _part = size == 0 ? Part::Trailer : Part::Data;
    return Verdict::Incomplete;
}
