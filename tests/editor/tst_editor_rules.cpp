// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_rules.h"

#include <QtTest>

using namespace editor_rules;

class EditorRulesTest : public QObject {
    Q_OBJECT
private slots:
    void normaliseTag_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::newRow("hash and inner space") << "#Min Tagg"
                                              << "Min-Tagg";
        QTest::newRow("only the first hash goes") << "  ##x  "
                                                  << "x";
        QTest::newRow("letters outside ASCII") << "åäö"
                                               << "";
        QTest::newRow("trailing symbols") << "c++"
                                          << "c";
        QTest::newRow("slash, underscore kept") << "a/b_c"
                                                << "a/b_c";
        QTest::newRow("accent at the end") << "Idé"
                                           << "Id";
        QTest::newRow("two spaces, two dashes") << "a  b"
                                                << "a--b";
        QTest::newRow("dashes at both ends") << "--x-y--"
                                             << "x-y";
        QTest::newRow("case kept") << "Work"
                                   << "Work";
        QTest::newRow("only spaces") << "   "
                                     << "";
    }

    void normaliseTag()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        QCOMPARE(editor_rules::normaliseTag(typed), tag);
    }

    void relativeTime_data()
    {
        constexpr qint64 second = 1'000'000;
        QTest::addColumn<qint64>("ageMicros");
        QTest::addColumn<QString>("label");
        QTest::newRow("in the future") << -90 * second << "sparat just nu";
        QTest::newRow("29 s") << 29 * second << "sparat just nu";
        QTest::newRow("30 s, as the card's \"just nu\"") << 30 * second << "sparat just nu";
        QTest::newRow("just under 60 s") << 60 * second - 1 << "sparat just nu";
        QTest::newRow("60 s") << 60 * second << "sparat 1m sedan";
        QTest::newRow("59 min") << 59 * 60 * second << "sparat 59m sedan";
        QTest::newRow("23 h 59 min") << (23 * 60 + 59) * 60 * second << "sparat 23h sedan";
        QTest::newRow("24 h") << 24 * 3600 * second << "sparat 1d sedan";
        QTest::newRow("400 days") << 400 * 24 * 3600 * second << "sparat 400d sedan";
    }

    void relativeTime()
    {
        QFETCH(qint64, ageMicros);
        QFETCH(QString, label);
        const Timestamp now = Timestamp::fromMicros(1'700'000'000'000'000);
        QCOMPARE(editor_rules::relativeTime(Timestamp::fromMicros(now.micros() - ageMicros), now), label);
    }

    void imagePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::newRow("JPG") << "/tmp/photo.JPG" << true;
        QTest::newRow("jpeg") << "/tmp/scan.jpeg" << true;
        QTest::newRow("mixed case webp") << "/tmp/a.WeBp" << true;
        QTest::newRow("gif") << "/x/a.gif" << true;
        QTest::newRow("text") << "/tmp/notes.txt" << false;
        QTest::newRow("image word inside") << "/tmp/photo.png.txt" << false;
        QTest::newRow("no extension") << "/tmp/png" << false;
        QTest::newRow("empty (not a local file)") << "" << false;
    }

    void imagePath()
    {
        QFETCH(QString, path);
        QFETCH(bool, image);
        QCOMPARE(editor_rules::isImagePath(path), image);
    }
};

QTEST_GUILESS_MAIN(EditorRulesTest)
#include "tst_editor_rules.moc"
