#include "models/front_matter.h"
#include "models/note.h"

#include <QTest>

// Note files are read by a small reader for their usual shape and by the full YAML parser for
// everything else; both must give the same values wherever the small one answers.
class FrontMatterTest : public QObject {
    Q_OBJECT
private slots:
    void simpleReaderAgreesWithTheFullParser_data()
    {
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<bool>("simple");
        QTest::newRow("written by the app")
            << "id: 12345678-abcdef\ntitle: \"Möte, \\\"viktigt\\\" \\\\ nu\"\ntags: [work, \"a:b\", Ö]\n"
               "attachments: []\nfavorite: true\ntrashed: false\ntrashedAt: 2024-03-05T14:07:09.000Z\n"
               "created: 2024-03-05T14:07:09.120Z\nmodified: 2024-03-05T14:07:09.120001Z"
            << true;
        QTest::newRow("core schema scalars")
            << "a: yes\nb: True\nc: 0x1F\nd: 1.50\ne: ~\nf:\ng: 1e3\nh: .inf\ni: 017\nj: null\nk: \"true\"" << true;
        QTest::newRow("list of scalars") << "tags: [yes, 12, ~, \"\", FALSE, x y]" << true;
        QTest::newRow("blank padding") << "title:    Hej då   \ntags:   [ a ,b ]  " << true;
        QTest::newRow("comment") << "title: Hej # kommentar" << false;
        QTest::newRow("single quotes") << "title: 'it''s'" << false;
        QTest::newRow("escape sequence") << "title: \"a\\tb\"" << false;
        QTest::newRow("quoted line feed") << "title: \"a\nb\"" << false;
        QTest::newRow("block list") << "tags:\n  - a\n  - b" << false;
        QTest::newRow("negative number") << "n: -5" << false;
        QTest::newRow("colon in a flow item") << "tags: [a:b]" << false;
        QTest::newRow("duplicate key") << "id: a\nid: b" << false;
        QTest::newRow("anchor") << "title: &x Hej" << false;
        QTest::newRow("CR LF lines") << "id: a\r\ntitle: b" << true;
        QTest::newRow("question mark in a flow item") << "tags: [ ( ? ]" << false;
        QTest::newRow("a key YAML reads as null") << "NULL: a" << false;
    }
    void simpleReaderAgreesWithTheFullParser()
    {
        QFETCH(QString, yaml);
        QFETCH(bool, simple);
        const std::optional<FrontMatter> quick = FrontMatter::parseSimple(yaml);
        QCOMPARE(quick.has_value(), simple);
        if (quick)
            QVERIFY(*quick == FrontMatter::parseFull(yaml));
    }

    void everyNoteTheAppWritesTakesTheSimpleReader()
    {
        Note note;
        note.id = QStringLiteral("12345678-abcdef");
        note.trashedAt = Timestamp::now();
        for (const QString& title : {QStringLiteral("Hej"), QStringLiteral("a, b: c"), QStringLiteral("#1 [x] {y}"),
                                     QStringLiteral("- mjölk"), QStringLiteral("1.50"), QStringLiteral(" kant ")}) {
            note.title = title;
            note.tags = {title, QStringLiteral("tagg")};
            const FrontMatter::Split split = FrontMatter::split(note.toFileString());
            QVERIFY(split.yaml);
            QVERIFY(FrontMatter::parseSimple(*split.yaml));
        }
    }
};

QTEST_GUILESS_MAIN(FrontMatterTest)
#include "tst_front_matter.moc"
