// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/compact_text.h"

#include <QTest>

// The compact form of a text gives back exactly the text it was made from, in one byte a character
// whenever every character lies in Latin-1.
class CompactTextTest : public QObject {
    Q_OBJECT
private slots:
    void holdsTheTextInTheSmallestForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("latin1");
        // Both a null and an empty string count as Latin-1 and round-trip unchanged.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("empty, not null") << QStringLiteral("") << true;
        QTest::newRow("ascii") << QStringLiteral("# Inköpslista\n\n- mjölk\r\n- ägg\t") << true;
        QTest::newRow("swedish") << QStringLiteral("Årets möte: ÅÄÖ åäö é ü") << true;
        // ÿ, U+00FF, is the highest character that fits in one byte. The no-break space and U+0085
        // check the upper half's space and control characters.
        QTest::newRow("the last Latin-1 character") << QStringLiteral("ÿ µ ß × ÷ \u00A0 \u0085") << true;
        QTest::newRow("every Latin-1 character") << [] {
            QString all;
            for (char16_t c = 0; c < 0x100; ++c)
                all += QChar(c);
            return all;
        }() << true;
        // U+0100 is the first character beyond Latin-1, and one such character is enough to make
        // the whole text wide.
        QTest::newRow("the first character beyond") << QStringLiteral("abc\u0100") << false;
        // A single wide character after 100 Latin-1 ones must still switch the whole text to the
        // wide form.
        QTest::newRow("one wide character after a long Latin-1 run") << QString(100, u'å') + QChar(0x2026) << false;
        QTest::newRow("dotted capital I") << QStringLiteral("İstanbul") << false;
        QTest::newRow("emoji") << QString::fromUcs4(U"Fika \U0001F600 i dag") << false;
        // An unpaired high surrogate is kept unchanged in the wide form.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + u'a' << false;
    }
    void holdsTheTextInTheSmallestForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, latin1);
        const CompactText compact(text);
        QCOMPARE(compact.isLatin1(), latin1);
        QCOMPARE(compact.toString(), text);
        // size() counts the original's UTF-16 units, so the emoji counts as two.
        QCOMPARE(compact.size(), text.size());
        QCOMPARE(compact.isEmpty(), text.isEmpty());
        QVERIFY(compact.holds(text));
        QVERIFY(!compact.holds(text + u'x'));
        // holds() means exact equality: the text with one character added, or with its last one
        // removed, does not match.
        QVERIFY(text.isEmpty() || !compact.holds(text.left(text.size() - 1)));
        QString appended = QStringLiteral("---\n");
        compact.appendTo(appended);
        QCOMPARE(appended, QStringLiteral("---\n") + text);
        // The raw form depends on the kind: latin1() for one-byte texts, wide() for the rest.
        if (latin1)
            QCOMPARE(QString(compact.latin1()), text);
        else
            QCOMPARE(compact.wide().toString(), text);
    }

    void copiesShareAndEqualTextsCompareEqual_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin-1") << QStringLiteral("Möte om budgeten");
        QTest::newRow("wide") << QString::fromUcs4(U"Möte \U0001F4C5");
    }
    void copiesShareAndEqualTextsCompareEqual()
    {
        QFETCH(QString, text);
        const CompactText compact(text);
        const CompactText copy = compact;
        // A copy shares the stored data. A text built again from a separate copy of the characters
        // does not share it but still compares equal.
        QVERIFY(copy.isSharedWith(compact));
        QVERIFY(copy == compact);
        const CompactText again(QString(text.constData(), text.size()));
        QVERIFY(!again.isSharedWith(compact));
        QVERIFY(again == compact);
        QVERIFY(CompactText(text + u'!') != compact);
        // The text with a character added or removed compares unequal, so equality looks at every
        // character, not only at a prefix.
        QVERIFY(CompactText(text.left(text.size() - 1)) != compact);
    }

    void latin1BytesAreTakenAsTheyAre()
    {
        // fromLatin1 takes each byte as one character, so the byte 0xE4 is the ä of "Gärna".
        const CompactText text = CompactText::fromLatin1(QByteArray("G\xE4rna"));
        QCOMPARE(text.toString(), QStringLiteral("Gärna"));
        QVERIFY(text == CompactText(QStringLiteral("Gärna")));
    }
};

QTEST_APPLESS_MAIN(CompactTextTest)
#include "tst_compact_text.moc"
