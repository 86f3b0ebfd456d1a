// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/timestamp.h"

#include <QTest>

class TimestampTest : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("text");
        // 2024-03-05T14:07:09Z is 1709647629 s since the epoch.
        QTest::newRow("milliseconds only") << 1709647629'120000LL << "2024-03-05T14:07:09.120Z";
        QTest::newRow("microseconds") << 1709647629'120001LL << "2024-03-05T14:07:09.120001Z";
        QTest::newRow("whole second") << 1709647629'000000LL << "2024-03-05T14:07:09.000Z";
        QTest::newRow("epoch") << 0LL << "1970-01-01T00:00:00.000Z";
        QTest::newRow("before the epoch") << -1LL << "1969-12-31T23:59:59.999999Z";
        QTest::newRow("first moment held") << Timestamp::earliestMicros << "0001-01-01T00:00:00.000Z";
        QTest::newRow("last moment held") << Timestamp::latestMicros << "9999-12-31T23:59:59.999999Z";
    }
    void formats()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, text);
        QCOMPARE(Timestamp::fromMicros(micros).toString(), text);
        QCOMPARE(Timestamp::parse(text)->micros(), micros);
    }

    void parsesForeignForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("micros");
        const qint64 base = 1709647629'000000LL;
        QTest::newRow("space separator, no fraction") << "2024-03-05 14:07:09Z" << base;
        QTest::newRow("backend offset") << "2024-03-05T14:07:09.123456+00:00" << base + 123456;
        QTest::newRow("positive offset") << "2024-03-05T16:07:09+02:00" << base;
        QTest::newRow("compact offset") << "2024-03-05T16:07:09+0200" << base;
        QTest::newRow("hour offset") << "2024-03-05T09:07:09-05" << base;
        QTest::newRow("nine fraction digits are cut") << "2024-03-05T14:07:09.123456789Z" << base + 123456;
        QTest::newRow("one fraction digit") << "2024-03-05T14:07:09.5Z" << base + 500000;
        QTest::newRow("no seconds") << "2024-03-05T14:07Z" << base - 9 * 1000000LL;
    }
    void parsesForeignForms()
    {
        QFETCH(QString, text);
        QFETCH(qint64, micros);
        const auto parsed = Timestamp::parse(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->micros(), micros);
    }

    void localTimeWithoutZone()
    {
        qputenv("TZ", "Europe/Stockholm");
        const auto parsed = Timestamp::parse(u"2024-03-05T15:07:09");
        QVERIFY(parsed);
        QCOMPARE(parsed->toString(), QStringLiteral("2024-03-05T14:07:09.000Z"));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "yesterday";
        QTest::newRow("month 13") << "2024-13-01T00:00:00Z";
        QTest::newRow("trailing text") << "2024-03-05T14:07:09Z later";
        // Beyond what the four-digit year of the written form holds; such years once overflowed.
        QTest::newRow("six-digit year") << "999999-01-01T00:00:00Z";
        QTest::newRow("year 10000") << "+10000-01-01";
        QTest::newRow("year before 1") << "-0001-01-01T00:00:00Z";
        QTest::newRow("offset past the last year") << "9999-12-31T23:30:00-01:00";
        QTest::newRow("offset before the first year") << "0001-01-01T00:30:00+01:00";
        QTest::newRow("local time past the last year") << "99999-06-01T12:00:00";
    }
    void rejects()
    {
        QFETCH(QString, text);
        QVERIFY(!Timestamp::parse(text));
    }
};

QTEST_GUILESS_MAIN(TimestampTest)
#include "tst_timestamp.moc"
