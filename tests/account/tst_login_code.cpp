// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "account/login_flow.h"

#include <QTest>

// What the login screen's code field keeps of an edit.
class TestLoginCode : public QObject {
    Q_OBJECT

private slots:
    void filterCode_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("digits stay") << "123" << 3 << "12"
                                     << "123" << 3;
        QTest::newRow("letters go, the cursor follows its digits") << "12ab3" << 4 << "12"
                                                                   << "123" << 2;
        QTest::newRow("a pasted code loses its spaces and dashes") << "98 76-54" << 8 << ""
                                                                   << "987654" << 6;
        QTest::newRow("other scripts' digits go") << QString::fromUtf8("1\u0663\uFF12") << 3 << ""
                                                  << "1" << 1;
        QTest::newRow("ten digits are a full code") << "1234567890" << 10 << "123456789"
                                                    << "1234567890" << 10;
        QTest::newRow("an eleventh digit leaves a full code") << "12345678901" << 11 << "1234567890"
                                                              << "1234567890" << 10;
        QTest::newRow("a digit typed inside a full code leaves it") << "12934567890" << 3 << "1234567890"
                                                                    << "1234567890" << 3;
        QTest::newRow("a long paste into a short code keeps its first ten") << "123456789012345" << 15 << "12"
                                                                            << "1234567890" << 10;
        QTest::newRow("empty") << "" << 0 << "5"
                               << "" << 0;
    }

    void filterCode()
    {
        QFETCH(QString, edited);
        QFETCH(int, cursor);
        QFETCH(QString, accepted);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const CodeEdit result = LoginFlow::filterCode(edited, cursor, accepted);
        QCOMPARE(result.text, kept);
        QCOMPARE(result.cursor, keptCursor);
    }
};

QTEST_GUILESS_MAIN(TestLoginCode)
#include "tst_login_code.moc"
