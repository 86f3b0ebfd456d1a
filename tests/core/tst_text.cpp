#include "util/text.h"

#include <QRandomGenerator>
#include <QTest>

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

    // The one-byte form the search keeps: the same letters, and none as soon as one character
    // lies beyond Latin-1, wherever it stands in the blocks the conversion works in.
    void toLowerLatin1AgreesAndRefusesWideText()
    {
        QRandomGenerator rng(11);
        for (int length = 0; length < 100; ++length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(char16_t(rng.bounded(1, 0x100)));
            QCOMPARE(text::toLowerLatin1(text), std::optional(text::toLower(text).toLatin1()));
            if (length > 0) {
                text[rng.bounded(length)] = QChar(0x130);
                QCOMPARE(text::toLowerLatin1(text), std::nullopt);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
