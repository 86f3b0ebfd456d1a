// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/front_matter.h"
#include "models/note.h"
#include "util/errors.h"
#include "util/files.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace note_format;

namespace {

// The inline patterns as regular expressions, the form the note format states them in: the
// scanners must give what a global scan with these gives.
namespace oracle {

// UseUnicodePropertiesOption lets \s in these patterns match Unicode whitespace as well as ASCII,
// so the whitespace before a tag is not limited to space, tab and line feed.
constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
// A tag is a hash, then one ASCII letter, then any run of ASCII letters, digits, underscore,
// hyphen or slash. The pattern has no capture group, so it can be placed into larger patterns
// through %1. For example, "#a/b-c_d." matches "#a/b-c_d" and stops at the dot, "#café" matches
// only "#caf", and "#123" never matches.
const QString tagPattern = QStringLiteral(R"(#[A-Za-z][A-Za-z0-9_\-/]*)");

// A half-open range [start, end) of one fenced block, taken from capturedStart and capturedEnd.
struct Span {
    qsizetype start;
    qsizetype end;
};

// The lazy body pairs each run of three backticks with the nearest following run, scanning left to
// right. So "```a```b```" gives one span over the first pair, the third run stays unpaired, and an
// unclosed fence gives no span at all.
QList<Span> fences(const QString& text)
{
    static const QRegularExpression fence(QStringLiteral(R"(```[\s\S]*?```)"));
    QList<Span> spans;
    for (auto it = fence.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        spans.append({m.capturedStart(), m.capturedEnd()});
    }
    return spans;
}

// Tests whether a half-open range overlaps any span. A range that ends exactly where a span
// starts, or starts exactly where it ends, does not touch it: with span [4,10), range [0,4) does
// not touch and [0,5) does.
bool touches(const QList<Span>& spans, qsizetype from, qsizetype to)
{
    return std::any_of(spans.cbegin(), spans.cend(), [&](const Span& s) { return from < s.end && to > s.start; });
}

// Keeps the first occurrence of each item in input order. The comparison is case-sensitive, so
// "Work" and "work" both stay.
QStringList unique(const QStringList& items)
{
    QStringList result;
    for (const QString& item : items) {
        if (!result.contains(item))
            result.append(item);
    }
    return result;
}

// Collects capture group 1 of each non-overlapping match in order, then drops repeats.
QStringList captures(const QRegularExpression& re, const QString& text)
{
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1));
    return unique(found);
}

const QRegularExpression& imageLink()
{
    // Matches "![alt](target)". The alt text may hold no ']', and the target is one or more
    // characters other than ')', with group 1 holding the target. "![]" and "![x]()" never match.
    // In the row built from repeated "![a](b" pieces with one final ')', the first match's target
    // runs through every later piece up to that single ')'.
    static const QRegularExpression re(QStringLiteral(R"(!\[[^\]]*\]\(([^)]+)\))"));
    return re;
}

const QRegularExpression& inlineTag()
{
    // Without MultilineOption, ^ means the start of the whole text only. A tag at the start of any
    // later line therefore matches through the preceding line feed, taken as its whitespace. That
    // whitespace lies inside the match but outside group 1, so removing a match also removes the
    // space or line break before the tag.
    static const QRegularExpression re(QStringLiteral(R"((?:^|\s)(%1))").arg(tagPattern), unicode);
    return re;
}

// Fenced blocks are dropped here rather than masked by span, as the stripping functions do.
QStringList tags(const QString& raw)
{
    // A code span ends a tag and begins none: it is kept as one character of neither kind.
    QString work = raw;
    // This pattern is built on every call, unlike the static ones above. Trace for "#a```\n```b
    // #c```x```d": the text becomes "#a`b #c`d", which gives the tags "a" and "c". The backtick
    // ends "#c", and it is not whitespace, so it starts no tag either.
    work.replace(QRegularExpression(QStringLiteral(R"(```[\s\S]*?```)")), QStringLiteral("`"));
    QStringList found;
    for (auto it = inlineTag().globalMatch(work); it.hasNext();)
        found.append(it.next().captured(1).mid(1));
    return unique(found);
}

QStringList images(const QString& raw) { return captures(imageLink(), raw); }

// Walks the text one line at a time, keeping each line's break with it. A line whose content is
// only tags separated by whitespace is dropped, unless the line, including its break, overlaps a
// fenced span. The spans are found in the text passed in, which in stripped() is the text after
// images are removed.
QString withoutTagOnlyLines(const QString& text)
{
    // Applied to a single line's content, so ^ and $ bound that line. It needs at least one tag
    // and whitespace between tags: "  #x #y  " matches, while "#x#y" does not.
    static const QRegularExpression tagOnly(QStringLiteral(R"(^\s*%1(?:\s+%1)*\s*$)").arg(tagPattern), unicode);
    const QList<Span> spans = fences(text);
    QString kept;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lf = text.indexOf(u'\n', start);
        // end lies one past the line feed, or at the end of the text for a last line that has no
        // break.
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        QString line = text.mid(start, end - start);
        // The line break is taken off before matching, so only the visible content decides. The
        // break is added back through line when the line is kept.
        const QString content = line.endsWith(u"\r\n") ? line.chopped(2) : line.endsWith(u'\n') ? line.chopped(1) : line;
        if (!tagOnly.match(content).hasMatch() || touches(spans, start, end))
            kept += line;
        start = end;
    }
    return kept;
}

// Copies the text between inline tag matches and skips each match, together with its leading
// whitespace, unless it overlaps a fence. Matches inside fences stay in place. Trace for "Köp #mat
// idag": the match is " #mat", which gives "Köp idag".
QString withoutInlineTags(const QString& text)
{
    const QList<Span> spans = fences(text);
    QString kept;
    qsizetype from = 0;
    for (auto it = inlineTag().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (touches(spans, m.capturedStart(), m.capturedEnd()))
            continue;
        kept += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
    }
    // Appends whatever follows the last removed match.
    return kept + text.mid(from);
}

// The order of steps matters. Removing images first turns a line holding only tags and an image
// into a tag-only line, which then vanishes. Images are removed even inside fences. The \n{3,}
// rule counts bare line feeds only, so "\n\n\r\n" is not shortened. Trace for "a\n\n\n\n#t\nb":
// dropping "#t\n" gives "a\n\n\n\nb", which shrinks to "a\n\nb".
QString stripped(const QString& raw)
{
    QString body = raw;
    body.remove(imageLink());
    body = withoutInlineTags(withoutTagOnlyLines(body));
    body.replace(QRegularExpression(QStringLiteral("\n{3,}")), QStringLiteral("\n\n"));
    qsizetype lead = 0;
    // Leading characters are skipped while QChar::isSpace holds for them, while trailing
    // whitespace is kept.
    while (lead < body.size() && body[lead].isSpace())
        ++lead;
    return body.mid(lead);
}

} // namespace oracle

// Appends whole pieces until the length is reached, so the result can overshoot. For example, a
// 14-unit piece with length 3000 takes 215 pieces, which is 3010 units.
QString repeated(const QString& piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text;
}

// Text made of the characters the inline patterns turn on.
QString randomMarkup(quint32 seed, qsizetype length)
{
    // Each piece is appended whole, so "\r\n" and "```" are never split. The text can end up to
    // two units past the requested length.
    static const QStringList pieces{"!", "[", "]", "(", ")", "#", "a", "B", "1", "-", " ", "\n", "\r\n", "```", "\t"};
    // Seeding with a fixed value makes each random row the same on every run, so a failing seed
    // can be run again.
    QRandomGenerator rng(seed);
    QString text;
    while (text.size() < length)
        text += pieces[rng.bounded(pieces.size())];
    return text;
}

// When the front matter gives no id, the id comes from this default path, which the data rows
// expecting "Plain" rely on.
Note read(const QString& text, const QString& path = QStringLiteral("/data/notes/Plain.md"))
{
    return Note::fromFileString(text, path);
}

// The title holds a comma, quotes and a backslash, and the tag "a:b" holds a colon, so writing
// this note has to quote and escape both. The two timestamps differ by one microsecond, which
// tests that microsecond precision is written and read back.
Note sampleNote()
{
    Note note;
    note.id = QStringLiteral("12345678-abcdef");
    note.title = QStringLiteral("Möte, \"viktigt\" \\ nu");
    note.tags = {QStringLiteral("work"), QStringLiteral("a:b")};
    note.attachments = {QStringLiteral("../attachments/0123456789abcdef.png")};
    note.favorite = true;
    note.createdAt = Timestamp::fromMicros(1709647629'120000LL);
    note.modifiedAt = Timestamp::fromMicros(1709647629'120001LL);
    note.setBody(QStringLiteral("Första raden\n\nAndra"));
    return note;
}

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies rows for the slot of the
// same name, which reads them with QFETCH.
class NoteFormatTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheFileText()
    {
        Note note = sampleNote();
        note.trashed = true;
        note.trashedAt = Timestamp::fromMicros(1709647629'000000LL);
        // The expected text fixes the key order, writes trashed and trashedAt only for a trashed
        // note, and leaves a blank line before the body. Fractions of a second are written with
        // three digits when they are whole milliseconds and with six digits otherwise.
        QCOMPARE(note.toFileString(),
                 QStringLiteral("---\n"
                                "id: 12345678-abcdef\n"
                                "title: \"Möte, \\\"viktigt\\\" \\\\ nu\"\n"
                                "tags: [work, \"a:b\"]\n"
                                "attachments: [../attachments/0123456789abcdef.png]\n"
                                "favorite: true\n"
                                "trashed: true\n"
                                "trashedAt: 2024-03-05T14:07:09.000Z\n"
                                "created: 2024-03-05T14:07:09.120Z\n"
                                "modified: 2024-03-05T14:07:09.120001Z\n"
                                "---\n"
                                "\n"
                                "Första raden\n\nAndra"));
    }

    // sampleNote is not trashed, so the writer omits trashedAt, and reading gives trashed false.
    // filePath comes from the path argument, not from the text.
    void readsBackWhatItWrites()
    {
        const Note note = sampleNote();
        const Note back = read(note.toFileString(), QStringLiteral("/x/y.md"));
        QCOMPARE(back.id, note.id);
        QCOMPARE(back.title, note.title);
        QCOMPARE(back.tags, note.tags);
        QCOMPARE(back.attachments, note.attachments);
        QCOMPARE(back.favorite, true);
        QCOMPARE(back.trashed, false);
        QVERIFY(!back.trashedAt);
        QCOMPARE(back.createdAt, note.createdAt);
        QCOMPARE(back.modifiedAt, note.modifiedAt);
        QCOMPARE(back.body(), note.body());
        QCOMPARE(back.filePath, QStringLiteral("/x/y.md"));
        QVERIFY(!note.toFileString().contains(u"trashedAt"));
        QVERIFY(back.conflictOf.isEmpty());
        QVERIFY(!note.toFileString().contains(u"conflictOf"));
    }

    // conflictOf is the last key before the closing dashes, and it is quoted because it contains
    // ": ".
    void conflictOfIsWrittenOnlyWhenSet()
    {
        Note note = sampleNote();
        note.conflictOf = QStringLiteral("col/lide: x");
        const QString text = note.toFileString();
        QVERIFY(text.contains(QStringLiteral("\nconflictOf: \"col/lide: x\"\n---\n")));
        QCOMPARE(read(text, QStringLiteral("/x/y.md")).conflictOf, note.conflictOf);
    }

    // With no front matter, the id comes from the file name after the last backslash, minus ".md".
    // Here the title equals the heading text. " #hem" is removed with its space, the image is
    // removed but the space before it is kept, and the leading line feed goes. The timestamps
    // default to the current time.
    void plainMarkdownWithoutFrontMatter()
    {
        const Timestamp before = Timestamp::now();
        const Note note = read(QStringLiteral("\n## Inköp #hem\n- mjölk ![bild](../attachments/a.png)\n"),
                               QStringLiteral("C:\\notes\\Inköp.md"));
        QCOMPARE(note.id, QStringLiteral("Inköp"));
        QCOMPARE(note.title, QStringLiteral("Inköp"));
        QCOMPARE(note.tags, QStringList{QStringLiteral("hem")});
        QCOMPARE(note.attachments, QStringList{QStringLiteral("../attachments/a.png")});
        QCOMPARE(note.body(), QStringLiteral("## Inköp\n- mjölk \n"));
        QVERIFY(!note.favorite && !note.trashed);
        QVERIFY(note.createdAt >= before && note.modifiedAt >= before);
    }

    void frontMatterForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("CR LF") << "---\r\nid: a1\r\ntitle: T\r\n---\r\nText"
                               << "a1"
                               << "T"
                               << "Text";
        // Front matter has to start at the very first character, so this whole text is body. The
        // title then comes from its first line, "---".
        QTest::newRow("leading blank line is no front matter") << "\n---\nid: a1\n---\nText"
                                                               << "Plain"
                                                               << "---"
                                                               << "---\nid: a1\n---\nText";
        QTest::newRow("comment-only block is cut off") << "---\n# nothing\n---\nText"
                                                       << "Plain"
                                                       << "Text"
                                                       << "Text";
        // The closing dashes end the block even with text right after them on the same line.
        QTest::newRow("closing dashes without line break") << "---\nid: a1\n---Text"
                                                           << "a1"
                                                           << "Text"
                                                           << "Text";
        QTest::newRow("null id and title fall back") << "---\nid: ~\ntitle: null\n---\n# Rubrik"
                                                     << "Plain"
                                                     << "Rubrik"
                                                     << "# Rubrik";
        // Unquoted scalars are resolved as numbers before being turned into text, so 0x1F becomes
        // "31" and 1.50 becomes "1.5".
        QTest::newRow("numbers as text") << "---\nid: 0x1F\ntitle: 1.50\n---\n"
                                         << "31"
                                         << "1.5"
                                         << "";
    }
    void frontMatterForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const Note note = read(text);
        QCOMPARE(note.id, id);
        QCOMPARE(note.title, title);
        QCOMPARE(note.body(), body);
    }

    // Only the true, True and TRUE spellings count as booleans, as in the YAML 1.2 core schema.
    // yes, on, a quoted "true" and 1 leave favorite false.
    void yamlCoreSchemaBooleans_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("favorite");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("yes is text") << "yes" << false;
        QTest::newRow("on is text") << "on" << false;
        QTest::newRow("quoted") << "\"true\"" << false;
        QTest::newRow("one") << "1" << false;
    }
    void yamlCoreSchemaBooleans()
    {
        QFETCH(QString, value);
        QFETCH(bool, favorite);
        QCOMPARE(read(QStringLiteral("---\nfavorite: %1\n---\n").arg(value)).favorite, favorite);
    }

    // List elements become text after type resolution: 017 becomes "17" and True becomes "true".
    // The null element and the empty element are both dropped.
    void listElementsBecomeText()
    {
        const QStringList tags = read(QStringLiteral("---\ntags: [yes, on, 017, True, ~, \"\"]\n---\n")).tags;
        QCOMPARE(tags, (QStringList{"yes", "on", "17", "true"}));
    }

    // The id is the part after the last slash or backslash with one trailing ".md" removed. The
    // match is case-sensitive, so ".MD" stays.
    void idFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::newRow("slash") << "/a/b/Note.md"
                               << "Note";
        QTest::newRow("backslash") << "C:\\a\\Note.md"
                                   << "Note";
        QTest::newRow("upper-case extension stays") << "/a/Note.MD"
                                                    << "Note.MD";
        QTest::newRow("only the last .md goes") << "/a/x.md.md"
                                                << "x.md";
    }
    void idFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, id);
        QCOMPARE(_idFromPath(path), id);
    }

    // Each row must throw rather than fall back. The block has to parse as a mapping, and tags and
    // attachments have to be sequences.
    void unreadableFrontMatterFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("broken YAML") << "---\ntitle: [unclosed\n---\n";
        QTest::newRow("a list, not a mapping") << "---\n- a\n- b\n---\n";
        QTest::newRow("tags as text") << "---\ntags: work\n---\n";
        QTest::newRow("attachments as mapping") << "---\nattachments: {a: b}\n---\n";
    }
    void unreadableFrontMatterFails()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(OmbrelError, read(text));
    }

    void inlineTags_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("body");
        QTest::newRow("heading is no tag") << "# Rubrik\n#tagg" << QStringList{"tagg"} << "# Rubrik\n";
        QTest::newRow("tag mid-line takes its space") << "Köp #mat idag" << QStringList{"mat"} << "Köp idag";
        QTest::newRow("tag starting a line joins it to the previous one")
            << "rad ett\n#mat och mer" << QStringList{"mat"} << "rad ett och mer";
        // é is not an ASCII letter, so the tag is "caf". Removing " #caf" joins "x" to "éet y".
        QTest::newRow("non-ASCII letter ends the tag") << "x #caféet y" << QStringList{"caf"} << "xéet y";
        QTest::newRow("tag-only line vanishes") << "a\n  #x #y  \nb" << QStringList{"x", "y"} << "a\nb";
        // With no whitespace between them, the line is not tag-only. Only "#x" is a tag, and it is
        // removed with the line feed before it.
        QTest::newRow("second hash right after a tag") << "a\n#x#y\nb" << QStringList{"x"} << "a#y\nb";
        QTest::newRow("case differs, duplicates collapse") << "#Work #work #work" << QStringList{"Work", "work"} << "";
        QTest::newRow("digits only is no tag") << "#123\ntext" << QStringList{} << "#123\ntext";
        QTest::newRow("tags inside fenced code stay")
            << "```c\n#include <x>\n```\n#real" << QStringList{"real"} << "```c\n#include <x>\n```\n";
        QTest::newRow("runs of blank lines shrink") << "a\n\n\n\n#t\nb" << QStringList{"t"} << "a\n\nb";
        // Fence spans here are [2,9) and [13,20). The tag "#a" at [0,2) and " #c" at [10,13) only
        // border them, so both are removed.
        QTest::newRow("code between two words joins no tag")
            << "#a```\n```b #c```x```d" << QStringList{"a", "c"} << "```\n```b```x```d";
        QTest::newRow("slash, dash and underscore belong to a tag") << "x #a/b-c_d." << QStringList{"a/b-c_d"} << "x.";
    }
    void inlineTags()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, tags);
        QFETCH(QString, body);
        const Note note = read(QStringLiteral("---\nid: n\n---\n") + raw);
        QCOMPARE(note.tags, tags);
        QCOMPARE(note.body(), body);
    }

    // Inputs that once made the scanners quadratic; the benchmark shows their time, this their results.
    void scannersFollowThePatterns_data()
    {
        QTest::addColumn<QString>("raw");
        constexpr qsizetype length = 3000;
        QTest::newRow("empty image links") << repeated(QStringLiteral("![]"), length);
        QTest::newRow("unclosed image links") << repeated(QStringLiteral("![a]("), length);
        QTest::newRow("unclosed alt texts") << repeated(QStringLiteral("!["), length);
        QTest::newRow("one link swallowing the rest") << repeated(QStringLiteral("![a](b"), length) + u')';
        QTest::newRow("links between brackets") << repeated(QStringLiteral("![x](y) ]( ![ "), length);
        QTest::newRow("fenced code with tag lines") << repeated(QStringLiteral("```\n#t\n```\n#u x\n#v\n"), length);
        QTest::newRow("unclosed fence after tag lines") << repeated(QStringLiteral("#t\n```\n#u\n"), length) + "```";
        QTest::newRow("tags and hashes") << repeated(QStringLiteral("#a #b#c # #d\n"), length);
        QTest::newRow("blank runs") << repeated(QStringLiteral("\n\n\n\r\n#x\n"), length);
        // Forty seeded random rows of at least 600 units each are added after the fixed ones.
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::addRow("random markup %u", seed) << randomMarkup(seed, 600);
    }
    // The production scanners must match the regex versions here, including the order of first
    // appearance and the dropping of repeats.
    void scannersFollowThePatterns()
    {
        QFETCH(QString, raw);
        QCOMPARE(extractInlineImages(raw), oracle::images(raw));
        QCOMPARE(extractInlineTags(raw), oracle::tags(raw));
        QCOMPARE(stripInlineTagsAndImages(raw), oracle::stripped(raw));
    }

    // Front matter entries keep their order and come first, with the empty string dropped. Body
    // tags and images are appended only if they are not already listed, so x.png appears once.
    void frontMatterTagsComeFirst()
    {
        const Note note = read(QStringLiteral("---\ntags: [b, \"\", a]\nattachments: [x.png]\n---\n#a #c ![](y.png) ![](x.png)"));
        QCOMPARE(note.tags, (QStringList{"b", "a", "c"}));
        QCOMPARE(note.attachments, (QStringList{"x.png", "y.png"}));
    }

    // The image inside the fence is still taken as an attachment and removed. This leaves an empty
    // line between the fence lines.
    void imagesInsideFencedCodeAreTaken()
    {
        const Note note = read(QStringLiteral("```\n![alt](../attachments/a.png)\n```"));
        QCOMPARE(note.attachments, QStringList{QStringLiteral("../attachments/a.png")});
        QCOMPARE(note.body(), QStringLiteral("```\n\n```"));
    }

    void titleFromBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("first non-empty line") << "\n  \n  Hej  \nx"
                                              << "Hej";
        QTest::newRow("heading marks go") << "###   Rubrik"
                                          << "Rubrik";
        QTest::newRow("marks alone are skipped") << "##\nNästa"
                                                 << "Nästa";
        // The cut is made at 120 UTF-16 units. In the next row, units 119 and 120 form one
        // surrogate pair, so cutting at 120 would split it, and the whole pair is dropped, leaving
        // 119 units.
        QTest::newRow("121 units are cut to 120") << QString(121, u'x') << QString(120, u'x');
        QTest::newRow("a pair across the cut is left whole") << QString(119, u'x') + QStringLiteral("😀y") << QString(119, u'x');
        QTest::newRow("nothing gives Untitled") << ""
                                                << "Untitled";
    }
    void titleFromBody()
    {
        QFETCH(QString, body);
        QFETCH(QString, title);
        QCOMPARE(read(body).title, title);
    }

    // The 120-unit limit applies only to titles taken from the body. A front matter title is kept
    // whole.
    void frontMatterTitleIsKeptWhole()
    {
        const QString longTitle(300, u'y');
        QCOMPARE(read(QStringLiteral("---\ntitle: %1\n---\n").arg(longTitle)).title, longTitle);
    }

    void preview_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("preview");
        QTest::newRow("empty") << ""
                               << "";
        // Lines that start with "---" after trimming count as rules and are skipped, even with
        // text after the dashes.
        QTest::newRow("only rules") << "---\n  ---x\n"
                                    << "";
        QTest::newRow("first text line, trimmed") << "\n---\n  Hej där  \nmer"
                                                  << "Hej där";
        QTest::newRow("160 units kept") << QString(160, u'a') << QString(160, u'a');
        QTest::newRow("161 units cut with ellipsis") << QString(161, u'a') << QString(160, u'a') + QChar(0x2026);
        QTest::newRow("Latin-1 blanks trimmed")
            << QStringLiteral("\u00A0\u0085 \r\n\u00A0Åsa ö\u00A0\r\nmer") << QStringLiteral("Åsa ö");
        QTest::newRow("161 Swedish letters cut") << QString(161, u'ö') << QString(160, u'ö') + QChar(0x2026);
        QTest::newRow("a rule line in Swedish") << QStringLiteral("--- å\nÄrende") << QStringLiteral("Ärende");
        // 159 units plus a two-unit pair make 161 units. Cutting at 160 would split the pair, so
        // the pair is dropped before the ellipsis is added.
        QTest::newRow("no cut inside a surrogate pair")
            << QString(159, u'a') + QString::fromUcs4(U"\U0001F600") << QString(159, u'a') + QChar(0x2026);
        QTest::newRow("a wide line after Latin-1 ones") << QStringLiteral("\n  \nΩmega\n") << QStringLiteral("Ωmega");
    }
    void preview()
    {
        QFETCH(QString, body);
        QFETCH(QString, preview);
        Note note;
        note.setBody(body);
        QCOMPARE(note.preview(), preview);
    }

    // The loader reads the usual file from its bytes without a string of its body: it must give the
    // note that reading the file's text gives, and leave every other file to that reading.
    void plainFileBytesReadAsTheText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("answers");
        const QByteArray front = "---\n# from another editor\ntitle: \"M\xC3\xB6te\"\nid: m1\ntags:\n  - arbete\n---\n";
        QTest::newRow("usual file") << front + "\n# Rubrik\n\n\xC3\x85rets budget, 20 \xC2\xB5m.\n" << true;
        QTest::newRow("empty body") << front << true;
        QTest::newRow("CR LF") << QByteArray("---\r\ntitle: T\r\n---\r\n\r\nText\r\n\r\nmer\r\n") << true;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + front + "Text" << true;
        QTest::newRow("Latin-1 blanks at the start") << front + "\xC2\xA0 \n\t\xC2\x85Text" << true;
        QTest::newRow("number signs before no letter") << front + "#1 och # x och ## y\n\n" << true;
        QTest::newRow("two line feeds") << front + "a\n\nb\r\n\r\n\r\nc" << true;
        QTest::newRow("heading without a blank") << front + "#Rubrik\n" << false;
        QTest::newRow("inline tag") << front + "Text #arbete" << false;
        QTest::newRow("image link") << front + "![bild](a.png)" << false;
        QTest::newRow("three line feeds") << front + "a\n\n\nb" << false;
        QTest::newRow("no title") << QByteArray("---\nid: x\n---\nRubrik\n") << false;
        QTest::newRow("no front matter") << QByteArray("Rubrik\n") << false;
        QTest::newRow("a character beyond Latin-1") << front + "Pris: 5 \xE2\x82\xAC" << false;
        QTest::newRow("emoji") << front + "Fika \xF0\x9F\x98\x80" << false;
        QTest::newRow("byte-order mark opening the block") << QByteArray("---\n\xEF\xBB\xBFtitle: T\n---\nText") << false;
        QTest::newRow("body not UTF-8") << front + "a\xC3(" << false;
        QTest::newRow("front matter not UTF-8") << QByteArray("---\ntitle: \xFF\n---\nText") << false;
    }
    // A missing result means the bytes were left to text reading. Both reads get the same now, so
    // timestamps that default to it compare equal. decodeUtf8 is dereferenced only for rows that
    // were answered.
    void plainFileBytesReadAsTheText()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, answers);
        const QString path = QStringLiteral("/notes/m1.md");
        const Timestamp now = Timestamp::now();
        const std::optional<Note> fromBytes = Note::fromPlainFileBytes(file, path, now);
        QCOMPARE(fromBytes.has_value(), answers);
        if (!fromBytes)
            return;
        const Note fromText = Note::fromFileString(*files::decodeUtf8(file), path, now);
        QVERIFY(fromBytes->sameValues(fromText));
        QCOMPARE(fromBytes->body(), fromText.body());
    }
    void plainFileBytesFailAsTheText()
    {
        const QByteArray file = "---\ntitle: [unclosed\n---\nText";
        // A front matter block that cannot be read must throw the same error type as text reading,
        // rather than be declined.
        QVERIFY_THROWS_EXCEPTION(OmbrelError, Note::fromPlainFileBytes(file, QStringLiteral("a.md"), Timestamp::now()));
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Hej då"
                               << "Hej då";
        QTest::newRow("comma") << "a, b"
                               << "\"a, b\"";
        QTest::newRow("quote and backslash") << "a\"b\\c:"
                                             << "\"a\\\"b\\\\c:\"";
        QTest::newRow("backslash alone is not quoted") << "a\\b"
                                                       << "a\\b";
        QTest::newRow("tab inside is not quoted") << "a\tb"
                                                  << "a\tb";
        QTest::newRow("generated id is not quoted") << "12345678-abcdef"
                                                    << "12345678-abcdef";
        QTest::newRow("yes is text, not quoted") << "yes"
                                                 << "yes";
        QTest::newRow("line feed is escaped") << "a\nb"
                                              << "\"a\\nb\"";
        QTest::newRow("leading indicator") << "- mjölk"
                                           << "\"- mjölk\"";
        QTest::newRow("number") << "1.50"
                                << "\"1.50\"";
        QTest::newRow("null") << "~"
                              << "\"~\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("edge space") << "a "
                                    << "\"a \"";
        QTest::newRow("control characters") << QStringLiteral("a\tb\r\x01") + QChar(0x85) + QChar(0x2028)
                                            << "\"a\\tb\\r\\x01\\x85\\u2028\"";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(yamlEscape(text), escaped);
    }

    // Texts that YAML reads differently when written bare, or that break the block when written raw.
    void awkwardTextsReadBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char*, QString>> rows{
            {"list item", "- mjölk"},
            {"emphasis", "**Viktigt** i morgon"},
            {"block quote", "> citat"},
            {"code", "`kod`"},
            {"anchor", "&x"},
            {"alias", "*x"},
            {"tag", "!x"},
            {"literal block", "|"},
            {"table row", "| a |"},
            {"directive", "%50"},
            {"reserved", "@hem"},
            {"mapping key", "? fråga"},
            {"single quote", "'Tis"},
            {"hyphen alone", "-"},
            {"decimal", "1.50"},
            {"leading zero", "010"},
            {"hexadecimal", "0x1F"},
            {"exponent", "1e3"},
            {"infinity", ".inf"},
            {"true", "true"},
            {"True", "True"},
            {"null", "null"},
            {"tilde", "~"},
            {"empty", ""},
            {"line breaks", "flera\nrader\n"},
            {"CR LF", "a\r\nb"},
            {"closing dashes inside", "a\n---\nfavorite: true"},
            {"edge spaces", " kant "},
            {"edge tabs", "\tflik\t"},
            {"tab inside", "a\tb"},
            {"control characters", QStringLiteral("a\x01\x1b\x7f") + QChar(0x85) + QChar(0x9f) + u'b'},
            {"NUL", QStringLiteral("a") + QChar(0) + u'b'},
            {"line separators", QStringLiteral("a") + QChar(0x2028) + u'b' + QChar(0x2029)},
            {"byte order mark", QChar(0xFEFF) + QStringLiteral("x")},
            {"backslash and quotes", "a\\b \"c\""},
            {"bare backslash", "C:\\notes"},
            {"quoted by the old rule", "a, b: c #1 [x] {y}"},
            {"apostrophe inside", "it's"},
            {"outside the BMP", "😀 glad"},
            {"question mark inside", "varför?"},
            {"image link with a query", "https://example.se/bild.png?w=640&h=480"},
        };
        for (const auto& [name, text] : rows)
            QTest::newRow(name) << text;
    }
    void awkwardTextsReadBackExactly()
    {
        QFETCH(QString, text);
        Note note = sampleNote();
        note.id = text;
        note.title = text;
        note.tags = {text, QStringLiteral("tagg")};
        note.attachments = {QStringLiteral("a.png"), text};
        note.setBody(QString());
        const QString file = note.toFileString();
        // Reading drops an empty list element, so an empty text is expected to be missing from
        // both lists.
        const QStringList tags = text.isEmpty() ? QStringList{"tagg"} : note.tags;
        const QStringList attachments = text.isEmpty() ? QStringList{"a.png"} : note.attachments;

        const Note back = read(file);
        QCOMPARE(back.id, text);
        QCOMPARE(back.title, text);
        QCOMPARE(back.tags, tags);
        QCOMPARE(back.attachments, attachments);
        QCOMPARE(back.favorite, true);
        QCOMPARE(back.modifiedAt, note.modifiedAt);

        const FrontMatter::Split split = FrontMatter::split(file);
        QVERIFY(split.yaml);
        const FrontMatter full = FrontMatter::parseFull(*split.yaml);
        QCOMPARE(full.text(QStringLiteral("title")), std::optional(text));
        QCOMPARE(full.textList(QStringLiteral("tags")), tags);
        // parseSimple may decline a block. When it does accept one, it has to agree with
        // parseFull.
        if (const std::optional<FrontMatter> simple = FrontMatter::parseSimple(*split.yaml))
            QVERIFY(*simple == full);
    }

    // onBodyEdited stores the body as given and leaves the tag list alone, so "#tagg" stays in the
    // body. It also moves modifiedAt forward.
    void onBodyEditedStampsTheTime()
    {
        Note note = sampleNote();
        note.onBodyEdited(QStringLiteral("ny #tagg"));
        QCOMPARE(note.body(), QStringLiteral("ny #tagg"));
        QCOMPARE(note.tags, (QStringList{"work", "a:b"}));
        QVERIFY(note.modifiedAt > sampleNote().modifiedAt);
    }

    // Dates that cannot be read, a number or a list, do not throw. created and modified fall back
    // to the current time, and trashedAt stays empty.
    void unreadableDatesFallBack()
    {
        const Timestamp before = Timestamp::now();
        const Note note = read(QStringLiteral("---\ncreated: igår\nmodified: 12\ntrashedAt: [1]\n---\n"));
        QVERIFY(note.createdAt >= before);
        QVERIFY(note.modifiedAt >= before);
        QVERIFY(!note.trashedAt);
    }

    // Years beyond the supported range fall back just like unreadable dates. A second now() call
    // bounds the fallback from above.
    void datesBeyondTheRangeFallBack()
    {
        const Timestamp before = Timestamp::now();
        const Note note = read(QStringLiteral("---\ncreated: 999999-01-01T00:00:00Z\nmodified: 300000-01-01T00:00:00Z\n"
                                              "trashedAt: 99999-01-01T00:00:00Z\n---\n"));
        QVERIFY(note.createdAt >= before);
        QVERIFY(note.modifiedAt >= before);
        QVERIFY(note.createdAt <= Timestamp::now());
        QVERIFY(note.modifiedAt <= Timestamp::now());
        QVERIFY(!note.trashedAt);
    }
};

// The test runs with a QCoreApplication and no GUI. The .moc include supplies the meta-object code
// for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(NoteFormatTest)
#include "tst_note_format.moc"
