// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "request_head.h"

#include <QList>
#include <QUrl>

namespace {

qsizetype firstNonBlank(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && QByteArrayView(" \t\v\r\n").contains(bytes[i]))
        ++i;
    return i;
}

// Where the empty line that ends the head ends, or -1.
qsizetype headEnd(const QByteArray& bytes, qsizetype from)
{
    for (qsizetype i = bytes.indexOf('\n', from); i >= 0; i = bytes.indexOf('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            return i + 3;
    }
    return -1;
}

QByteArray withoutCr(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void readRequestLine(const QByteArray& line, ApiRequest& request)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    const QUrl url = QUrl::fromEncoded(parts.value(1));
    request.method = QString::fromLatin1(parts.first()).toUpper();
    request.path = url.path(QUrl::FullyDecoded);
    request.query = ApiRequest::parseQuery(url.query(QUrl::FullyEncoded).toUtf8());
}

// A Content-Length as the gateway takes it: decimal digits only, no sign, short enough for 64 bits.
std::optional<qint64> decimalLength(const QByteArray& value)
{
    constexpr qsizetype maxDigits = 18;
    if (value.isEmpty() || value.size() > maxDigits)
        return std::nullopt;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return value.toLongLong();
}

void readFraming(RequestHead& head, const QList<QByteArray>& contentLengths, const QList<QByteArray>& transferEncodings)
{
    if (!transferEncodings.isEmpty()) {
        head.chunked = true;
        head.malformed
            = !contentLengths.isEmpty() || transferEncodings.size() > 1 || transferEncodings.first().toLower() != "chunked";
        return;
    }
    if (contentLengths.isEmpty())
        return;
    head.contentLength = decimalLength(contentLengths.first());
    for (const QByteArray& value : contentLengths) {
        if (!head.contentLength || decimalLength(value) != head.contentLength)
            head.malformed = true;
    }
}

} // namespace

std::optional<RequestHead> RequestHead::parse(const QByteArray& bytes)
{
    const qsizetype start = firstNonBlank(bytes);
    const qsizetype end = headEnd(bytes, start);
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.sliced(start, end - start).trimmed().split('\n');
    RequestHead head;
    head.size = end;
    readRequestLine(withoutCr(lines.first()), head.request);
    QList<QByteArray> contentLengths;
    QList<QByteArray> transferEncodings;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = withoutCr(lines[i]);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        head.request.headers.insert(name, value);
        if (name == "content-length")
            contentLengths.append(value);
        else if (name == "transfer-encoding")
            transferEncodings.append(value);
    }
    readFraming(head, contentLengths, transferEncodings);
    return head;
}
