// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "timestamp.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <chrono>

namespace {

constexpr qint64 microsPerSecond = 1'000'000;
constexpr qint64 microsPerDay = 86'400 * microsPerSecond;
constexpr qint64 unixEpochJulianDay = 2'440'588;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

const QRegularExpression& isoPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                                                      R"((?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                                                      R"(( ?[Zz]| ?([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    return re;
}

int fractionMicros(QStringView digits)
{
    QString six = digits.left(6).toString();
    while (six.size() < 6)
        six.append(QLatin1Char('0'));
    return six.toInt();
}

int digits(QStringView s, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form this program writes, 2024-03-05T14:07:09.120Z or with six fraction digits, read
// without the general pattern: it is by far the most common one.
std::optional<qint64> canonicalMicros(QStringView s)
{
    if ((s.size() != 24 && s.size() != 27) || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':'
        || s[19] != u'.' || s.back() != u'Z')
        return std::nullopt;
    const int fractionDigits = int(s.size()) - 21;
    const int fields[] = {digits(s, 0, 4),
                          digits(s, 5, 2),
                          digits(s, 8, 2),
                          digits(s, 11, 2),
                          digits(s, 14, 2),
                          digits(s, 17, 2),
                          digits(s, 20, fractionDigits)};
    if (std::any_of(std::begin(fields), std::end(fields), [](int f) { return f < 0; }))
        return std::nullopt;
    const QDate date(fields[0], fields[1], fields[2]);
    if (!date.isValid() || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
        return std::nullopt;
    const qint64 fraction = fractionDigits == 3 ? fields[6] * 1000LL : fields[6];
    const qint64 seconds = fields[3] * 3600LL + fields[4] * 60LL + fields[5];
    return (date.toJulianDay() - unixEpochJulianDay) * microsPerDay + seconds * microsPerSecond + fraction;
}

} // namespace

Timestamp Timestamp::now()
{
    using namespace std::chrono;
    return Timestamp(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

qint64 Timestamp::millis() const { return floorDiv(_micros, 1000); }

std::optional<Timestamp> Timestamp::parse(QStringView text)
{
    if (const std::optional<qint64> micros = canonicalMicros(text))
        return Timestamp(*micros);
    const auto m = isoPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    const int hour = m.capturedView(4).toInt();
    const int minute = m.capturedView(5).toInt();
    const int second = m.capturedView(6).toInt();
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (date.year() < firstYear || date.year() > lastYear)
        return std::nullopt;
    const qint64 fraction = m.hasCaptured(7) ? fractionMicros(m.capturedView(7)) : 0;
    const qint64 secondsOfDay = hour * 3600 + minute * 60 + second;

    if (!m.hasCaptured(8)) {
        // No zone designator: the wall-clock time of this machine.
        const QDateTime local(date, QTime(hour, minute, second), Qt::LocalTime);
        return inRange(local.toSecsSinceEpoch() * microsPerSecond + fraction);
    }
    qint64 offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        const int sign = m.capturedView(9) == u"-" ? -1 : 1;
        offsetSeconds = sign * (m.capturedView(10).toInt() * 3600 + m.capturedView(11).toInt() * 60);
    }
    const qint64 days = date.toJulianDay() - unixEpochJulianDay;
    return inRange(days * microsPerDay + (secondsOfDay - offsetSeconds) * microsPerSecond + fraction);
}

std::optional<Timestamp> Timestamp::inRange(qint64 micros)
{
    if (micros < earliestMicros || micros > latestMicros)
        return std::nullopt;
    return Timestamp(micros);
}

QString Timestamp::toString() const
{
    const qint64 days = floorDiv(_micros, microsPerDay);
    const qint64 inDay = _micros - days * microsPerDay;
    const QDate date = QDate::fromJulianDay(days + unixEpochJulianDay);
    const qint64 seconds = inDay / microsPerSecond;
    const qint64 micros = inDay % microsPerSecond;
    QString text = QString::asprintf("%04d-%02d-%02dT%02lld:%02lld:%02lld.%03lld", date.year(), date.month(), date.day(),
                                     seconds / 3600, seconds / 60 % 60, seconds % 60, micros / 1000);
    if (micros % 1000 != 0)
        text += QString::asprintf("%03lld", micros % 1000);
    text += QLatin1Char('Z');
    return text;
}
