// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

// A point in time in UTC with microsecond precision. QDateTime keeps only milliseconds, so
// timestamps are held and compared as microseconds since the epoch.
class Timestamp {
public:
    constexpr Timestamp() = default;
    static constexpr Timestamp fromMicros(qint64 micros) { return Timestamp(micros); }
    static Timestamp fromMillis(qint64 millis) { return Timestamp(millis * 1000); }
    static Timestamp now();

    // The range a timestamp holds: the years that the written form's four digits can carry,
    // 0001-01-01T00:00:00.000Z to 9999-12-31T23:59:59.999999Z.
    static constexpr int firstYear = 1;
    static constexpr int lastYear = 9999;
    static constexpr qint64 earliestMicros = -62'135'596'800'000'000LL;
    static constexpr qint64 latestMicros = 253'402'300'799'999'999LL;

    // ISO 8601 as written by this program, the backend and people: "T" or a space between date
    // and time, any number of fraction digits (beyond microseconds cut off), "Z", "+hh:mm",
    // "+hhmm", "+hh", a date alone, and no zone at all (local time). None when the text is no such
    // date or names a moment outside the range above.
    static std::optional<Timestamp> parse(QStringView text);

    constexpr qint64 micros() const { return _micros; }
    qint64 millis() const;

    // 2024-03-05T14:07:09.120Z; three more digits only when the microseconds are not zero.
    QString toString() const;

    constexpr auto operator<=>(const Timestamp&) const = default;

private:
    constexpr explicit Timestamp(qint64 micros) : _micros(micros) {}
    static std::optional<Timestamp> inRange(qint64 micros);
    qint64 _micros = 0;
};
