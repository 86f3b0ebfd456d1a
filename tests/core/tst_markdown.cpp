// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/html_renderer.h"
#include "markdown/link_rules.h"
#include "markdown/markdown_document.h"
#include "markdown/note_export.h"
#include "markdown/task_toggle.h"
#include "models/note.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace markdown;

namespace {

// Short tags for the outline. Document and text nodes have none, so top-level blocks appear bare
// and text appears only as its quoted content. The level is printed after "ol" as well, so "3."
// gives ol3. Task items show their state and reading-order index, as in li[x]#1.
QString kindName(const Node& node)
{
    switch (node.kind) {
    case NodeKind::document: return {};
    case NodeKind::paragraph: return "p";
    case NodeKind::heading: return QStringLiteral("h%1").arg(node.level);
    case NodeKind::quote: return "quote";
    case NodeKind::bulletList: return "ul";
    case NodeKind::orderedList: return QStringLiteral("ol%1").arg(node.level);
    case NodeKind::listItem:
        if (node.task == TaskState::none)
            return "li";
        return QStringLiteral("li[%1]#%2").arg(node.task == TaskState::done ? "x" : " ").arg(node.taskIndex);
    case NodeKind::codeBlock: return QStringLiteral("pre[%1]").arg(node.target);
    case NodeKind::rule: return "hr";
    case NodeKind::table: return "table";
    case NodeKind::tableRow: return "tr";
    case NodeKind::tableCell: {
        // Indexed by the align value: the table row shows ":--" as "<", ":-:" as "^" and "--:" as
        // ">"; index 0 prints nothing.
        static const char* aligns[] = {"", "<", "^", ">"};
        return (node.header ? "th" : "td") + QString(aligns[int(node.align)]);
    }
    case NodeKind::text: return {};
    case NodeKind::emphasis: return "em";
    case NodeKind::strong: return "strong";
    case NodeKind::strikethrough: return "del";
    case NodeKind::code: return "code";
    case NodeKind::link: return QStringLiteral("a[%1]").arg(node.target);
    case NodeKind::image: return QStringLiteral("img[%1]").arg(node.target);
    case NodeKind::lineBreak: return "br";
    }
    // Reached only for a kind value outside the cases above.
    return "?";
}

// The tree in one line: kind[details](children), texts quoted.
QString outline(const Node& node)
{
    QString text = kindName(node);
    if (!node.text.isEmpty())
        text += '"' + QString(node.text).replace('\n', "\\n") + '"';
    if (!node.children.empty()) {
        QString inner;
        for (const Node& child : node.children)
            inner += outline(child);
        // Children of the document are joined without brackets, so "a\n\n***\n\nb" reads
        // p("a")hrp("b").
        text += node.kind == NodeKind::document ? inner : '(' + inner + ')';
    }
    return text;
}

// Counts the nodes on the longest path from this node down; a leaf counts as 1.
int depth(const Node& node)
{
    int deepest = 0;
    for (const Node& child : node.children)
        deepest = std::max(deepest, depth(child));
    return deepest + 1;
}

// Renders for the reading view. Folders default to empty, and remote images stay off unless asked
// for.
QString readingHtml(const QString& body, const QString& notesDir = {}, const QString& attachmentsDir = {},
                    bool remoteImages = false)
{
    const HtmlOptions options{
        .target = HtmlTarget::readingView, .notesDir = notesDir, .attachmentsDir = attachmentsDir, .remoteImages = remoteImages};
    return renderHtml(parse(body), options);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY returns only from this helper on failure, so the failure is recorded but the caller
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The renderer's document model against a table of Markdown constructs, the rules for hostile
// links and images, the standalone export and the task toggle.
class MarkdownTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once for all tests. It creates one real attachment, a file outside the attachments
    // folder, and a symlink inside it pointing out to that file, which the "link leading out" row
    // needs.
    void initTestCase()
    {
        QVERIFY(_data.isValid());
        QDir root(_data.path());
        QVERIFY(root.mkpath("Ombrel/notes") && root.mkpath("Ombrel/attachments"));
        writeFile(attachmentsDir() + "/a1b2.png", "png bytes");
        writeFile(_data.path() + "/secret.png", "outside the data folder");
        QVERIFY(QFile::link(_data.path() + "/secret.png", attachmentsDir() + "/link.png"));
    }

    void structure_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        // "Under" followed by "---" is a setext heading, so it becomes h2 rather than a rule.
        QTest::newRow("heading levels") << "# Rubrik\n### Tre\nUnder\n---"
                                        << R"md(h1("Rubrik")h3("Tre")h2("Under"))md";
        QTest::newRow("emphasis") << "**fet**, *kursiv*, ~~struken~~ och `kod`"
                                  << R"md(p(strong("fet")", "em("kursiv")", "del("struken")" och "code"kod"))md";
        QTest::newRow("nested list") << "- a\n  - b\n- c"
                                     << R"md(ul(li("a"ul(li("b")))li("c")))md";
        QTest::newRow("ordered list keeps its start") << "3. tre\n4. fyra"
                                                      << R"md(ol3(li("tre")li("fyra")))md";
        // Task indices run across separate lists and nesting levels in document order, and "[X]"
        // counts as done.
        QTest::newRow("task items are numbered in reading order")
            << "- [ ] a\n  - [x] b\n- c\n1. [X] d"
            << R"md(ul(li[ ]#0("a"ul(li[x]#1("b")))li("c"))ol1(li[x]#2("d")))md";
        QTest::newRow("quote") << "> citat\n> rad två"
                               << R"md(quote(p("citat\nrad två")))md";
        QTest::newRow("fenced and indented code") << "```cpp\nint x;\n```\n\n    gammal"
                                                  << R"md(pre[cpp]"int x;\n"pre[]"gammal\n")md";
        QTest::newRow("rule") << "a\n\n***\n\nb"
                              << R"md(p("a")hrp("b"))md";
        QTest::newRow("table with alignment") << "| a | b | c |\n|:--|:-:|--:|\n| 1 | **2** | 3 |"
                                              << R"md(table(tr(th<("a")th^("b")th>("c"))tr(td<("1")td^(strong("2"))td>("3"))))md";
        QTest::newRow("image with alternative text") << "![en *bild*](../attachments/a1b2.png)"
                                                     << R"md(p(img[../attachments/a1b2.png]"en bild"))md";
        QTest::newRow("link") << "[Ombrel](https://example.se/x \"titel\")"
                              << R"md(p(a[https://example.se/x]("Ombrel")))md";
        QTest::newRow("autolinks")
            << "<https://a.se> http://b.se/c www.d.se e@f.se"
            << R"md(p(a[https://a.se]("https://a.se")" "a[http://b.se/c]("http://b.se/c")" "a[http://www.d.se]("www.d.se")" "a[mailto:e@f.se]("e@f.se")))md";
        QTest::newRow("raw HTML is text") << "<script>alert(1)</script>\n\na <b>fet</b>"
                                          << R"md(p("<script>alert(1)</script>")p("a <b>fet</b>"))md";
        // Named and numeric entities are decoded, an unknown name stays literal, and "&amp;lt;"
        // decodes only once, to "&lt;".
        QTest::newRow("entities") << "&auml; &#65;&#x42; &#0; &bogus; &amp;lt;"
                                  << QString::fromUtf8("p(\"ä AB \xEF\xBF\xBD &bogus; &lt;\")");
        QTest::newRow("hard and soft breaks") << "a  \nb\nc"
                                              << R"md(p("a"br"b\nc"))md";
    }
    void structure()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        QCOMPARE(outline(parse(markdown)), expected);
    }

    void hostileNestingIsFlattened_data()
    {
        QTest::addColumn<QString>("markdown");
        // 100000 quote markers, 2000 items each indented two spaces deeper, and 50000 emphasis or
        // bracket marks on each side, all far past any sane depth.
        QTest::newRow("quotes") << QString(100000, '>') + " x";
        QTest::newRow("lists") << [] {
            QString text;
            for (int i = 0; i < 2000; ++i)
                text += QString(i * 2, ' ') + "- x\n";
            return text;
        }();
        QTest::newRow("emphasis") << QString(50000, '*') + "x" + QString(50000, '*');
        QTest::newRow("links") << QString(50000, '[') + "x" + QString(50000, ']') + "(https://a.se)";
    }
    void hostileNestingIsFlattened()
    {
        QFETCH(QString, markdown);
        const Node document = parse(markdown);
        // However deep the input nests, the tree must stay within maxDepth + 2 levels, and
        // rendering must still output the text.
        QVERIFY(depth(document) <= maxDepth + 2);
        QVERIFY(readingHtml(markdown).contains("x"));
    }

    // An empty anchor means the link must not become an <a> element at all.
    void linksOpenOnlyOnTheWeb_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("https") << "[a](https://example.se/s?q=1)"
                               << R"md(<a href="https://example.se/s?q=1">a</a>)md";
        QTest::newRow("http in capitals") << "[a](HTTP://EXAMPLE.SE)"
                                          << R"md(<a href="http://example.se">a</a>)md";
        QTest::newRow("mailto") << "[a](mailto:a@b.se)"
                                << R"md(<a href="mailto:a@b.se">a</a>)md";
        // The double quote in the target is percent-encoded as %22, so it cannot close the href
        // attribute and add a handler.
        QTest::newRow("quote in the target stays inside the attribute")
            << R"md([a](https://a.se/"onmouseover="alert(1)))md"
            << R"md(<a href="https://a.se/%22onmouseover=%22alert(1)">a</a>)md";
        QTest::newRow("javascript") << "[a](javascript:alert(1))"
                                    << "";
        QTest::newRow("javascript in mixed case") << "[a](JaVaScRiPt:alert(1))"
                                                  << "";
        // Entities are decoded before the scheme is judged, so an encoded "javascript:" is still
        // refused.
        QTest::newRow("javascript behind entities") << "[a](java&#115;cript&#58;alert(1))"
                                                    << "";
        QTest::newRow("javascript autolink") << "<javascript:alert(1)>"
                                             << "";
        QTest::newRow("file") << "[a](file:///etc/passwd)"
                              << "";
        QTest::newRow("data") << "[a](data:text/html;base64,PHNjcmlwdD4=)"
                              << "";
        QTest::newRow("vbscript") << "[a](vbscript:msgbox)"
                                  << "";
        QTest::newRow("relative") << "[a](annan.md)"
                                  << "";
        QTest::newRow("scheme-relative") << "[a](//evil.example/x)"
                                         << "";
        QTest::newRow("http without a host") << "[a](https:evil)"
                                             << "";
        QTest::newRow("mailto without an address") << "[a](mailto:)"
                                                   << "";
    }
    void linksOpenOnlyOnTheWeb()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, anchor);
        const QString html = readingHtml(markdown);
        // For refused links, the output must still start with a paragraph, so the text is kept,
        // but it must contain no "<a " at all.
        if (anchor.isEmpty())
            QVERIFY2(html.startsWith("<p>") && !html.contains("<a "), qPrintable(html));
        else
            QVERIFY2(html.contains(anchor), qPrintable(html));
    }

    // Whitespace after an inline element would show as a space before the punctuation that follows.
    void inlineMarkupAddsNoSpace()
    {
        // The strikethrough renders as <s>, although the outline names that node "del".
        const QString html = readingHtml("*a*. **b**, ~~c~~; [d](https://d.se)! `e`?");
        const QString expected
            = "<p><em>a</em>. <strong>b</strong>, <s>c</s>; <a href=\"https://d.se\">d</a>! <code>e</code>?</p>";
        QVERIFY2(html.startsWith(expected), qPrintable(html));
    }

    void rawHtmlIsShownAsText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("script block") << "<script>alert(1)</script>";
        QTest::newRow("inline image with handler") << "text <img src=x onerror=alert(1)> text";
        QTest::newRow("anchor") << "<a href=\"javascript:alert(1)\">klick</a>";
        QTest::newRow("style") << "<style>body{display:none}</style>";
        QTest::newRow("alt text closing the attribute") << "![x\" onerror=\"alert(1)](../attachments/a1b2.png)";
        QTest::newRow("code with markup") << "`<b>` and\n\n```\n</pre><script>\n```";
    }
    void rawHtmlIsShownAsText()
    {
        QFETCH(QString, markdown);
        // Both the reading view and the standalone export must escape the same input.
        for (const HtmlTarget target : {HtmlTarget::readingView, HtmlTarget::standalone}) {
            const QString html
                = renderHtml(parse(markdown), {.target = target, .notesDir = notesDir(), .attachmentsDir = attachmentsDir()});
            // Each fragment would only appear if raw markup or the alt text reached the HTML
            // unescaped.
            for (const char* tag : {"<script", "<img src=x", "<a href=\"javascript", "<style", "</pre><", "<b>"})
                QVERIFY2(!html.contains(tag), qPrintable(html));
            QVERIFY2(!html.contains(" onerror=\""), qPrintable(html));
        }
    }

    void imagesComeOnlyFromTheAttachments_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("attachment") << "../attachments/a1b2.png"
                                    << "attachment";
        QTest::newRow("attachment by a detour") << "../notes/../attachments/a1b2.png"
                                                << "attachment";
        QTest::newRow("climbing out") << "../attachments/../../secret.png"
                                      << "refused";
        QTest::newRow("absolute path") << "@attachments/a1b2.png"
                                       << "refused";
        QTest::newRow("file URL") << "file://@attachments/a1b2.png"
                                  << "refused";
        QTest::newRow("link leading out") << "../attachments/link.png"
                                          << "refused";
        QTest::newRow("missing file") << "../attachments/saknas.png"
                                      << "refused";
        QTest::newRow("the folder itself") << "../attachments"
                                           << "refused";
        QTest::newRow("data URL") << "data:image/png;base64,iVBORw0KGgo="
                                  << "refused";
        QTest::newRow("https") << "https://tracker.example/p.png"
                               << "remote";
        QTest::newRow("http") << "http://tracker.example/p.png"
                              << "remote";
    }
    void imagesComeOnlyFromTheAttachments()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // Rows write "@" for the data folder, whose path is only known at run time, so these
        // targets become absolute paths.
        target.replace("@", dataDir() + "/");
        const link_rules::ImageSource source = link_rules::imageSource(target, notesDir(), attachmentsDir());
        // Any kind other than attachment or remote, including the refused cases, is reported as
        // "refused".
        const QString kind = source.kind == link_rules::ImageKind::attachment ? "attachment"
            : source.kind == link_rules::ImageKind::remote                    ? "remote"
                                                                              : "refused";
        QCOMPARE(kind, expected);
        if (expected == "attachment")
            QCOMPARE(source.localPath, QFileInfo(attachmentsDir() + "/a1b2.png").canonicalFilePath());
    }

    void remoteImagesAreFetchedOnlyWhenWanted()
    {
        const QString markdown = "![spår](https://tracker.example/p.png?id=1)";
        const QString placeholder = readingHtml(markdown, notesDir(), attachmentsDir());
        // With remote images off, no <img> is written, but the host still shows in the placeholder
        // so the reader can see what was left out.
        QVERIFY2(!placeholder.contains("<img"), qPrintable(placeholder));
        QVERIFY2(placeholder.contains("tracker.example"), qPrintable(placeholder));
        const QString shown = readingHtml(markdown, notesDir(), attachmentsDir(), true);
        const QString image = R"md(<img src="https://tracker.example/p.png?id=1" alt="spår">)md";
        QVERIFY2(shown.contains(image), qPrintable(shown));
    }

    void readingViewFitsAttachmentsToTheColumn()
    {
        const QString markdown = "![](../attachments/a1b2.png)";
        // imageSize supplies the dimensions the renderer fits to columnWidth.
        HtmlOptions options{.target = HtmlTarget::readingView,
                            .notesDir = notesDir(),
                            .attachmentsDir = attachmentsDir(),
                            .columnWidth = 600,
                            .imageSize = [](const QString&) { return QSize(1200, 900); }};
        const QString url = QUrl::fromLocalFile(QFileInfo(attachmentsDir() + "/a1b2.png").canonicalFilePath()).toString();
        const QString fitted = R"md(src="%1" alt="" width="600" height="450")md";
        // 1200 × 900 in a 600 column scales by half to 600 × 450, keeping the aspect ratio.
        QVERIFY(renderHtml(parse(markdown), options).contains(fitted.arg(url)));
        options.imageSize = [](const QString&) { return QSize(300, 100); };
        const QString natural = R"md(width="300" height="100")md";
        // An image narrower than the column keeps its own 300 × 100 size.
        QVERIFY(renderHtml(parse(markdown), options).contains(natural));
    }

    void taskItemsBecomeLinksInTheReadingView()
    {
        const QString html = readingHtml("- [ ] a\n- [x] b");
        const QString item = R"md(<a class="task" href="%1">%2</a> %3)md";
        QVERIFY2(html.contains(item.arg(taskLink(0), "☐", "a")), qPrintable(html));
        QVERIFY2(html.contains(item.arg(taskLink(1), "☑", "b")), qPrintable(html));
        // taskIndexOfLink turns a task link back into its index and gives nothing for an ordinary
        // URL or a task link with extra characters.
        QVERIFY(taskIndexOfLink(taskLink(7)) == 7);
        QVERIFY(!taskIndexOfLink("https://a.se"));
        QVERIFY(!taskIndexOfLink(taskLink(0) + "x"));
    }

    void exportIsOneStandaloneFile()
    {
        Note note;
        note.title = "Resa <till> Åre";
        note.setBody("# Packlista\n\n- [x] skor\n\n![karta](../attachments/a1b2.png) ![](https://tracker.example/p.png)");
        note.attachments = {"../attachments/a1b2.png", "../attachments/saknas.png"};
        const ExportOptions options{.notesDir = notesDir(), .attachmentsDir = attachmentsDir()};
        // The standalone page escapes the title, sets a content security policy that allows only
        // inline styles and data: images, and shows a task as a disabled checkbox. The attached
        // image is embedded as base64, and the remote image is left out.
        const QString page = QString::fromUtf8(exportNote(note, options));
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains("<title>Resa &lt;till&gt; Åre</title>"));
        QVERIFY(page.contains("content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\""));
        QVERIFY(page.contains("<h1>Packlista</h1>"));
        QVERIFY(page.contains("<input type=\"checkbox\" disabled checked> skor"));
        const QString embedded = R"md(<img src="data:image/png;base64,%1" alt="karta">)md";
        QVERIFY(page.contains(embedded.arg(QString::fromLatin1(QByteArray("png bytes").toBase64()))));
        QVERIFY(!page.contains("https://tracker.example/p.png"));
        // The missing attachment is named, the one the body shows is not repeated.
        QCOMPARE(page.count("data:image/png"), 1);
        QVERIFY(page.contains("<section class=\"attachments\">\n<p><span class=\"image-placeholder\">"));

        // With the third option set to true, the remote image is linked and the policy also allows
        // http: and https: image sources.
        const QString remote = QString::fromUtf8(exportNote(note, {options.notesDir, options.attachmentsDir, true}));
        const QString linked = R"md(<img src="https://tracker.example/p.png" alt="">)md";
        QVERIFY(remote.contains(linked));
        QVERIFY(remote.contains("img-src data: http: https:"));
    }

    // The last three rows change nothing: brackets outside a list, an index past the last task,
    // and a negative index.
    void toggleChangesOnlyThatItem_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open to done") << "- [ ] a\n- [ ] b\n- [ ] c" << 1 << "- [ ] a\n- [x] b\n- [ ] c";
        QTest::newRow("done to open") << "- [x] a" << 0 << "- [ ] a";
        QTest::newRow("capital X") << "* [X] a" << 0 << "* [ ] a";
        QTest::newRow("nested") << "- [ ] a\n  - [ ] b\n  - [x] c\n- [ ] d" << 2 << "- [ ] a\n  - [ ] b\n  - [ ] c\n- [ ] d";
        QTest::newRow("numbered") << "1. [ ] ett\n2. [ ] två" << 1 << "1. [ ] ett\n2. [x] två";
        QTest::newRow("numbered with parenthesis") << "1) [x] ett" << 0 << "1) [ ] ett";
        QTest::newRow("code span that looks like a task") << "- [ ] `- [ ]` kod\n- [ ] b" << 1 << "- [ ] `- [ ]` kod\n- [x] b";
        QTest::newRow("fenced code is no task") << "```\n- [ ] x\n```\n- [ ] riktig" << 0 << "```\n- [ ] x\n```\n- [x] riktig";
        QTest::newRow("inside a quote") << "> - [ ] citerad" << 0 << "> - [x] citerad";
        QTest::newRow("after wide characters") << "- [ ] åäö 😀 ✓\n- [ ] b" << 1 << "- [ ] åäö 😀 ✓\n- [x] b";
        QTest::newRow("front of a CRLF body") << "- [ ] a\r\n- [ ] b\r\n" << 1 << "- [ ] a\r\n- [x] b\r\n";
        QTest::newRow("same text twice") << "- [ ] mjölk\n- [ ] mjölk" << 1 << "- [ ] mjölk\n- [x] mjölk";
        QTest::newRow("brackets outside a list") << "[ ] inte en uppgift" << 0 << "[ ] inte en uppgift";
        QTest::newRow("no such item") << "- [ ] a" << 1 << "- [ ] a";
        QTest::newRow("negative index") << "- [ ] a" << -1 << "- [ ] a";
    }
    void toggleChangesOnlyThatItem()
    {
        QFETCH(QString, body);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(toggleTask(body, index), expected);
        // Ticked again, the item is open again; a done item comes back as "[x]" whichever way it was written.
        QCOMPARE(toggleTask(expected, index), QString(body).replace("[X]", "[x]"));
    }

private:
    // All three folders sit under the one temporary directory that initTestCase fills.
    QString dataDir() const { return _data.path() + "/Ombrel"; }
    QString notesDir() const { return dataDir() + "/notes"; }
    QString attachmentsDir() const { return dataDir() + "/attachments"; }

    // Lives as long as the test object, so the files from initTestCase serve every test and are
    // removed only at the end.
    QTemporaryDir _data;
};

QTEST_GUILESS_MAIN(MarkdownTest)

#include "tst_markdown.moc"
