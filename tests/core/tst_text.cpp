// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/compact_text.h"
#include "util/files.h"
#include "util/search_text.h"
#include "util/text.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <iterator>

// The lower-casing of the search against Qt's full Unicode mapping, which it must equal exactly on
// well-formed text.
class TextTest : public QObject {
    Q_OBJECT
private slots:
    void toLowerAgreesWithTheFullMapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("ascii") << "Hello World 123 @[`{";
        QTest::newRow("swedish") << "ÅÄÖ åäö Ärende Öl Åre";
        QTest::newRow("latin-1 upper and lower") << "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";
        QTest::newRow("signs below U+0100 stay") << "µ ª º ¿ ¡ § © ® ° ± × ÷";
        QTest::newRow("dotted capital I grows") << "İstanbul İİ aİb";
        QTest::newRow("greek with final sigma") << "ΟΔΟΣ Σίσυφος";
        QTest::newRow("cyrillic and armenian") << "МОСКВА Երևան";
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"𐐀𐐁 𞤀 \U0001F600 A");
        QTest::newRow("title-case digraphs") << "ǅ ǈ ǋ Ǳ";
    }
    void toLowerAgreesWithTheFullMapping()
    {
        QFETCH(QString, text);
        QCOMPARE(text::toLower(text), text.toLower());
    }

    // Halves of surrogate pairs are no characters and have no case; Qt's toLower turns a lone low
    // half into U+FFFD only when something before it changed case.
    void toLowerKeepsLoneSurrogates()
    {
        const QString text = QString(QChar(0xD801)) + "A" + QChar(0xDC00) + "Ö" + QChar(0xD801);
        QCOMPARE(text::toLower(text), QString(QChar(0xD801)) + "a" + QChar(0xDC00) + "ö" + QChar(0xD801));
    }

    void toLowerAgreesForEveryCharacter()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            if (text::toLower(one) != one.toLower())
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
        }
    }

    void toLowerAgreesOnRandomText()
    {
        QRandomGenerator rng(7);
        const auto randomChar = [&]() -> char32_t {
            switch (rng.bounded(5)) {
            case 0: return rng.bounded(0x80);
            case 1: return rng.bounded(0x80, 0x250);
            case 2: return rng.bounded(0x250, 0xD800);
            case 3: return rng.bounded(0xE000, 0x10000);
            default: return rng.bounded(0x10000, 0x110000);
            }
        };
        for (int round = 0; round < 2000; ++round) {
            QString text;
            const int length = rng.bounded(40);
            for (int i = 0; i < length; ++i) {
                const char32_t c = randomChar();
                text += QChar::requiresSurrogates(c) ? QString::fromUcs4(&c, 1) : QString(QChar(char16_t(c)));
            }
            QCOMPARE(text::toLower(text), text.toLower());
        }
    }

    // The one-byte form the search compares a Latin-1 query in: toLower's result with each unit
    // beyond Latin-1 written as the byte given, for every character, and wherever a wide character
    // stands in the blocks the conversion works in.
    void toLowerLatin1IntoAgreesWithToLower()
    {
        const auto expected = [](const QString& text) {
            QByteArray bytes;
            for (QChar c : text::toLower(text))
                bytes += c.unicode() < 0x100 ? char(c.unicode()) : '\x01';
            return bytes;
        };
        const auto converted = [](const QString& text) {
            QByteArray bytes(2 * text.size(), Qt::Uninitialized);
            bytes.truncate(text::toLowerLatin1Into(text, '\x01', bytes.data()));
            return bytes;
        };
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            if (converted(one) != expected(one))
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
        }
        QRandomGenerator rng(11);
        const QStringList wide{QStringLiteral("İ"), QStringLiteral("Ω"), QString::fromUcs4(U"𐐀"), QString(QChar(0xD801))};
        for (int length = 0; length < 100; ++length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(char16_t(rng.bounded(1, 0x100)));
            QCOMPARE(converted(text), expected(text));
            if (length > 0) {
                text.insert(rng.bounded(length), wide[rng.bounded(wide.size())]);
                QCOMPARE(converted(text), expected(text));
            }
        }
    }

    // The search lower-cases a body a block at a time: it finds exactly what the whole lower-cased
    // text holds, across the borders of the blocks too, for queries in Latin-1 and beyond it.
    void lowerCaseContainsAgreesWithTheWholeLowerCase()
    {
        QRandomGenerator rng(13);
        const QStringList pieces{QStringLiteral("Årets budget "), QStringLiteral("MÖTE "), QStringLiteral("İ"),
                                 QStringLiteral("ΟΔΟΣ "),         QStringLiteral("K"),     QString(QChar(0x212A)),
                                 QStringLiteral("ß\n"),           QString::fromUcs4(U"𐐀"), QStringLiteral("kod ")};
        for (int round = 0; round < 200; ++round) {
            QString text;
            while (text.size() < 1600)
                text += pieces[rng.bounded(pieces.size())];
            const QString lowered = text::toLower(text);
            for (int probe = 0; probe < 10; ++probe) {
                QString query = lowered.mid(rng.bounded(lowered.size()), 1 + rng.bounded(14));
                if (probe % 2)
                    query[rng.bounded(query.size())] = QChar(char16_t(rng.bounded(0x20, 0x400)));
                QCOMPARE(lowerCaseContains(text, SearchQuery(query)), text::has(lowered, query));
            }
        }
        QVERIFY(lowerCaseContains(QStringLiteral("Kod"), SearchQuery(QString())));
        QVERIFY(!lowerCaseContains(QString(), SearchQuery(QStringLiteral("k"))));
    }

    // A text held compactly is searched in the form it is held in (a Latin-1 text against a Latin-1
    // query byte by byte) with exactly the results of the search of its UTF-16 string: on Latin-1
    // text with every character whose case needs care (µ and ÿ upper-case beyond Latin-1, ß grows
    // when folded), across the borders of the blocks, and for queries beyond Latin-1 or of all 256
    // byte values, which leave no byte to spare.
    void lowerCaseContainsAgreesOnTheCompactForm()
    {
        QRandomGenerator rng(17);
        const QStringList pieces{
            QStringLiteral("Årets BUDGET "), QStringLiteral("möte "), QStringLiteral("µ"),    QStringLiteral("ÿŸ"),
            QStringLiteral("ß\n"),           QStringLiteral("×÷ "),   QStringLiteral("ÀÞàþ"), QStringLiteral("K"),
            QStringLiteral("kod ")};
        const QStringList wide{QStringLiteral("İ"), QString(QChar(0x212A)), QStringLiteral("ΜΣ"), QString::fromUcs4(U"𐐀")};
        QString everyByte;
        for (char16_t c = 1; c < 0x100; ++c)
            everyByte += QChar(c);
        everyByte += QChar(0);
        for (int round = 0; round < 300; ++round) {
            QString text;
            while (text.size() < 1200)
                text += pieces[rng.bounded(pieces.size())];
            if (round % 3 == 0)
                text.insert(rng.bounded(text.size()), wide[rng.bounded(wide.size())]);
            if (round % 50 == 0)
                text.insert(rng.bounded(text.size()), everyByte);
            const CompactText compact(text);
            const QString lowered = text::toLower(text);
            QStringList queries{text::toLower(everyByte), QStringLiteral("ÿ"), QStringLiteral("µ"), QStringLiteral("μ"),
                                QStringLiteral("ss")};
            for (int probe = 0; probe < 10; ++probe) {
                QString query = lowered.mid(rng.bounded(lowered.size()), 1 + rng.bounded(14));
                if (probe % 2)
                    query[rng.bounded(query.size())] = QChar(char16_t(rng.bounded(0x20, 0x400)));
                queries.append(query);
            }
            for (const QString& query : queries)
                QCOMPARE(lowerCaseContains(compact, SearchQuery(query)), text::has(lowered, query));
        }
        QVERIFY(lowerCaseContains(CompactText(QStringLiteral("Kod")), SearchQuery(QString())));
        QVERIFY(!lowerCaseContains(CompactText(), SearchQuery(QStringLiteral("k"))));
    }

    // The UTF-8 form the CLI's search compares in: the UTF-8 of the UTF-16 lower-casing, for every
    // character, with the buffer grown where a lower case takes more bytes.
    void toLowerUtf8AgreesForEveryCharacter()
    {
        QByteArray lowered;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            const QByteArray twice = (one + u'x' + one).toUtf8();
            if (!text::toLowerUtf8(twice, lowered) || lowered != text::toLower(one + u'x' + one).toUtf8())
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
        }
        const QString growing = QString(200, QChar(0x130)) + QString(200, QChar(0x23A));
        QVERIFY(text::toLowerUtf8(growing.toUtf8(), lowered));
        QCOMPARE(lowered, text::toLower(growing).toUtf8());
    }

    // Bytes are refused exactly where the strict decoder refuses them.
    void toLowerUtf8RefusesWhatTheDecoderRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("valid") << QByteArray("a\xC3\xA5\xE2\x82\xAC\xF0\x9F\x98\x80");
        QTest::newRow("lone continuation") << QByteArray("a\x80"
                                                         "b");
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("cut short at the end") << QByteArray("ab\xE2\x82");
        QTest::newRow("cut short before ASCII") << QByteArray("\xE2\x82"
                                                              "a");
        QTest::newRow("non-characters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xF4\x8F\xBF\xBF");
        QTest::newRow("byte FF") << QByteArray("\xFF");
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
        QTest::newRow("valid after eight ASCII bytes") << QByteArray("abcdefgh\xC3\xA5"
                                                                     "abcdefghijklmnop\xF0\x9F\x98\x80");
        QTest::newRow("refused after eight ASCII bytes") << QByteArray("abcdefghijklmnop\xC0\xAF"
                                                                       "abcdefgh");
        QTest::newRow("refused at the end of a long text") << QByteArray("abcdefghijklmnopqrstuvwxyz\xE2\x82");
    }
    void toLowerUtf8RefusesWhatTheDecoderRefuses()
    {
        QFETCH(QByteArray, bytes);
        QByteArray lowered;
        QCOMPARE(text::toLowerUtf8(bytes, lowered), files::decodeUtf8(bytes).has_value());
        QCOMPARE(text::isUtf8(bytes), files::decodeUtf8(bytes).has_value());
    }

    // A search of the bytes as they stand misses only what the lower case of a character beyond
    // ASCII adds to the ASCII: for every such character it must answer "cannot tell", never "no".
    void lowerHoldsAsciiNeverMissesWhatLowerCasingMakes()
    {
        QByteArray lowered;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QByteArray bytes = QStringView(QChar::fromUcs4(c)).toUtf8();
            QVERIFY(text::toLowerUtf8(bytes, lowered));
            QByteArray ascii;
            std::copy_if(lowered.cbegin(), lowered.cend(), std::back_inserter(ascii), [](char b) { return uchar(b) < 0x80; });
            const bool startsWithAscii = uchar(lowered.front()) < 0x80;
            if (text::lowersIntoAscii(bytes + "x") != startsWithAscii
                || (!ascii.isEmpty() && text::lowerHoldsAscii(bytes, ascii) == false))
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
        }
    }

    void lowerHoldsAsciiAsTheLowerCasedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("holds");
        QTest::newRow("as it stands") << QByteArray("en kod här") << QByteArray("kod") << "yes";
        QTest::newRow("in capitals") << QByteArray("en KOD här") << QByteArray("kod") << "yes";
        QTest::newRow("cases mixed") << QByteArray("kKkKoD") << QByteArray("kod") << "yes";
        QTest::newRow("at the very end") << QByteArray("\xC3\xA5"
                                                       "kod")
                                         << QByteArray("kod") << "yes";
        QTest::newRow("cut short at the end") << QByteArray("xko") << QByteArray("kod") << "no";
        QTest::newRow("split by a character beyond ASCII") << QByteArray("k\xC3\xB6"
                                                                         "d")
                                                           << QByteArray("kod") << "no";
        QTest::newRow("signs are no letters") << QByteArray("a@ b[") << QByteArray("a` b{") << "no";
        QTest::newRow("signs as they stand") << QByteArray("A-B c.") << QByteArray("a-b c.") << "yes";
        QTest::newRow("Swedish capitals around it") << QByteArray("\xC3\x85RETS") << QByteArray("rets") << "yes";
        QTest::newRow("Kelvin sign for a k") << QByteArray("\xE2\x84\xAA"
                                                           "od")
                                             << QByteArray("kod") << "cannot tell";
        QTest::newRow("Kelvin sign, a key without k") << QByteArray("\xE2\x84\xAA"
                                                                    "od")
                                                      << QByteArray("xod") << "no";
        QTest::newRow("Kelvin sign, found anyway") << QByteArray("\xE2\x84\xAA kod") << QByteArray("kod") << "yes";
        QTest::newRow("dotted capital I for an i") << QByteArray("\xC4\xB0stanbul") << QByteArray("istanbul") << "cannot tell";
        QTest::newRow("dotted capital I, a key without i") << QByteArray("\xC4\xB0stanbul") << QByteArray("stad") << "no";
    }
    void lowerHoldsAsciiAsTheLowerCasedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, key);
        QFETCH(QString, holds);
        const std::optional<bool> found = text::lowerHoldsAscii(bytes, key);
        QCOMPARE(QString::fromLatin1(found ? (*found ? "yes" : "no") : "cannot tell"), holds);
        QByteArray lowered;
        QVERIFY(text::toLowerUtf8(bytes, lowered));
        if (found)
            QCOMPARE(*found, lowered.contains(key));
    }

    // The loader's one-byte form of a body: what the decoder gives, where every character lies in
    // Latin-1, and nothing where one lies beyond or the decoder refuses the bytes.
    void latin1FromUtf8AgreesWithTheDecoder()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            // fromUcs4 would drop a byte-order mark.
            const QString one = c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
            const QString text = QStringLiteral("a") + one + u'b';
            const std::optional<QByteArray> latin1 = text::latin1FromUtf8(text.toUtf8());
            const bool agrees = c < 0x100 ? latin1 == text.toLatin1() : !latin1;
            if (!agrees)
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
        }
        QCOMPARE(text::latin1FromUtf8(QByteArray()), QByteArray());
    }
    void latin1FromUtf8RefusesWhatTheDecoderRefuses_data() { toLowerUtf8RefusesWhatTheDecoderRefuses_data(); }
    void latin1FromUtf8RefusesWhatTheDecoderRefuses()
    {
        QFETCH(QByteArray, bytes);
        const std::optional<QString> decoded = files::decodeUtf8(bytes);
        const std::optional<QByteArray> latin1 = text::latin1FromUtf8(bytes);
        if (decoded && std::all_of(decoded->cbegin(), decoded->cend(), [](QChar c) { return c.unicode() < 0x100; }))
            QCOMPARE(latin1, decoded->toLatin1());
        else
            QVERIFY(!latin1);
    }
};

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
