// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Follows a chunked request body as its bytes arrive, without keeping them: the chunk-size lines,
// the chunks, the last chunk and the trailer. It finds a body over its limit, and framing the
// hosted gateway refuses (a size that is not hexadecimal, one chunk larger than any body may be,
// data not ended by a line break, an endless line), as soon as the bytes that show it arrive.
class ChunkedBody {
public:
    enum class Verdict { Incomplete, Complete, TooLarge, Malformed };

    explicit ChunkedBody(qint64 limit) : _limit(limit), _budget(limit) {}

    // Reads the next bytes of the body; bytes after its end are not looked at.
    Verdict feed(QByteArrayView bytes);

private:
    enum class Part { SizeLine, Data, DataEnd, Trailer };

    Verdict readLine(char c);
    Verdict readSize(const QByteArray& line);

    static constexpr qsizetype maxLine = 4096;
    static constexpr qsizetype maxSizeDigits = 16;

    qint64 _limit;
    qint64 _budget;
    Part _part = Part::SizeLine;
    QByteArray _line;
    qint64 _dataLeft = 0;
    Verdict _verdict = Verdict::Incomplete;
};
