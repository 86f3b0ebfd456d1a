// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/front_matter.h"
#include "models/note.h"

#include <QTest>

// Note files are read by a fast reader for the shapes that this application and other Markdown
// tools write, and by the full YAML parser for everything else; both must give the same values
// wherever the fast one answers.
class FrontMatterTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs front matter text with whether parseSimple should answer. Rows marked true
    // must give the same values as parseFull. Rows marked false must make parseSimple return
    // nothing, leaving them to the full parser.
    void simpleReaderAgreesWithTheFullParser_data()
    {
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<bool>("simple");
        QTest::newRow("written by the app")
            << "id: 12345678-abcdef\ntitle: \"Möte, \\\"viktigt\\\" \\\\ nu\"\ntags: [work, \"a:b\", Ö]\n"
               "attachments: []\nfavorite: true\ntrashed: false\ntrashedAt: 2024-03-05T14:07:09.000Z\n"
               "created: 2024-03-05T14:07:09.120Z\nmodified: 2024-03-05T14:07:09.120001Z"
            << true;
        // Plain scalars whose type depends on how YAML resolves them: booleans, hex, octal-looking
        // numbers, nulls, empty values and infinities. Agreement here ties the simple reader to
        // the full parser's resolution.
        QTest::newRow("core schema scalars")
            << "a: yes\nb: True\nc: 0x1F\nd: 1.50\ne: ~\nf:\ng: 1e3\nh: .inf\ni: 017\nj: null\nk: \"true\"" << true;
        QTest::newRow("list of scalars") << "tags: [yes, 12, ~, \"\", FALSE, x y]" << true;
        QTest::newRow("blank padding") << "title:    Hej då   \ntags:   [ a ,b ]  " << true;
        // A '#' starts a comment only after whitespace or at the start of a line, which the next
        // row checks from the other side.
        QTest::newRow("comments") << "# kommentar\ntitle: Hej # kommentar\n\n  # indragen\ntags: [a] # b\nid: 'x' #c" << true;
        QTest::newRow("comment without a blank before it") << "title: C#-kod\nid: a#b" << true;
        QTest::newRow("single quotes") << "title: 'it''s: \"här\" # inte kommentar'\ntags: ['a, b', 'c']" << true;
        QTest::newRow("escapes") << "title: \"a\\tb\\nc \\x41 \\u00e5 \\U0001F600 \\\\ \\\" \\r\"" << true;
        // From here, escapes the simple reader does not handle, line feeds inside quotes and text
        // after a closing quote must make it decline, not guess.
        QTest::newRow("control character escape") << "title: \"a\\x01\"" << false;
        QTest::newRow("unknown escape") << "title: \"a\\qb\"" << false;
        QTest::newRow("quoted line feed") << "title: \"a\nb\"" << false;
        QTest::newRow("text after a quote") << "title: \"a\" b" << false;
        // Block lists with quoted, empty, numeric and comment-only items are still simple, as long
        // as every item sits at one indentation.
        QTest::newRow("block list") << "tags:\n  - a\n  - \"b c\"\n  - 'd'\n  -\n  - 12\n  - # tom\nid: x" << true;
        QTest::newRow("block list at the key's indentation") << "tags:\n- a\n- b\ntitle: T" << true;
        QTest::newRow("block list with comments between") << "tags:\n  # först\n  - a\n\n  - b # sist\n" << true;
        QTest::newRow("empty key before a key") << "tags:\ntitle: T" << true;
        // Rows that mix indentations, nest structures, use block scalars or indent with tabs are
        // left to the full parser.
        QTest::newRow("items at two indentations") << "tags:\n  - a\n    - b" << false;
        QTest::newRow("item under a key with a value") << "tags: x\n  - a" << false;
        QTest::newRow("nested list item") << "tags:\n  - - a" << false;
        QTest::newRow("mapping in a list item") << "tags:\n  - a: b" << false;
        QTest::newRow("nested mapping") << "author:\n  name: x" << false;
        QTest::newRow("plain text over two lines") << "title: Hej\n  då" << false;
        QTest::newRow("block scalar") << "title: |\n  flera\n  rader" << false;
        QTest::newRow("tab indentation") << "tags:\n\t- a" << false;
        QTest::newRow("item after a tab") << "tags:\n  -\ta" << false;
        QTest::newRow("items under a written null") << "tags: null\n  - a\nid: x" << false;
        QTest::newRow("line of a tab") << "title: T\n\t\nid: x" << false;
        QTest::newRow("comment after a tab") << "title: T\n \t# c" << false;
        QTest::newRow("other tools' order and forms")
            << "title: \"Möte om budget\"\ndate: 2024-03-05\ncreated: \"2024-03-05T14:07:09.120Z\"\n"
               "modified: '2024-03-05 14:07'\ntags:\n  - work\n  - projects/alpha\naliases: []\nfavorite: false\n"
               "id: 20240305-a1b2c3\ncssclass: wide_note"
            << true;
        // "-5", "-x" and "--" are read as plain values, while a lone "-" on the next row is
        // declined because YAML could take it as an item marker.
        QTest::newRow("negative number") << "n: -5\nm: -x\nl: --" << true;
        QTest::newRow("hyphen alone") << "n: -" << false;
        QTest::newRow("colon in a flow item") << "tags: [a:b]" << false;
        QTest::newRow("trailing comma in a flow list") << "tags: [a, ]" << false;
        QTest::newRow("flow list over two lines") << "tags: [a,\n  b]" << false;
        // Duplicate keys and keys YAML reads as null, in either case, are declined so that only
        // the full parser decides them.
        QTest::newRow("duplicate key") << "id: a\nid: b" << false;
        QTest::newRow("null key") << "null: a" << false;
        QTest::newRow("anchor") << "title: &x Hej" << false;
        QTest::newRow("carriage return inside a line") << "title: a\rb" << false;
        QTest::newRow("next line character") << QStringLiteral("title: a\u0085b") << false;
        QTest::newRow("comments only") << "# bara\n\n# kommentarer" << true;
        QTest::newRow("keys with hyphens and underscores") << "date-created: 1\n_x: 2\nk-: 3" << true;
        QTest::newRow("CR LF lines") << "id: a\r\ntitle: b" << true;
        QTest::newRow("question mark in a flow item") << "tags: [ ( ? ]" << false;
        QTest::newRow("a key YAML reads as null") << "NULL: a" << false;
    }
    // When the simple reader answers, its result is compared field by field with the full parse
    // through operator==.
    void simpleReaderAgreesWithTheFullParser()
    {
        QFETCH(QString, yaml);
        QFETCH(bool, simple);
        const std::optional<FrontMatter> quick = FrontMatter::parseSimple(yaml);
        QCOMPARE(quick.has_value(), simple);
        if (quick)
            QVERIFY(*quick == FrontMatter::parseFull(yaml));
    }

    // Each title is built to look like YAML syntax: a comma and colon, a comment mark and
    // brackets, a list marker, a number and edge spaces. trashedAt is set so a timestamp is
    // written too. The app's own writer must quote these so that parseSimple still answers.
    void everyNoteTheAppWritesTakesTheSimpleReader()
    {
        Note note;
        note.id = QStringLiteral("12345678-abcdef");
        note.trashedAt = Timestamp::now();
        for (const QString& title : {QStringLiteral("Hej"), QStringLiteral("a, b: c"), QStringLiteral("#1 [x] {y}"),
                                     QStringLiteral("- mjölk"), QStringLiteral("1.50"), QStringLiteral(" kant ")}) {
            note.title = title;
            note.tags = {title, QStringLiteral("tagg")};
            // split must find a front matter block in the written file before it can be parsed.
            const FrontMatter::Split split = FrontMatter::split(note.toFileString());
            QVERIFY(split.yaml);
            QVERIFY(FrontMatter::parseSimple(*split.yaml));
        }
    }
};

QTEST_GUILESS_MAIN(FrontMatterTest)
#include "tst_front_matter.moc"
