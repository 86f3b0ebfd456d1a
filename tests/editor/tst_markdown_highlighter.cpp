// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/markdown_highlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const MarkdownHighlighter::Style style{
    .accent = QColor(0xFF0000), .dimmed = QColor(0x00FF00), .monoFontFamily = "Mono", .pixelSize = 15};

// Counts the blocks Qt hands to the highlighter.
class CountingHighlighter : public MarkdownHighlighter {
public:
    using MarkdownHighlighter::MarkdownHighlighter;
    int blocks = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        ++blocks;
        MarkdownHighlighter::highlightBlock(text);
    }
};

QTextCharFormat formatAt(const QTextBlock& block, int position)
{
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (position >= range.start && position < range.start + range.length)
            return range.format;
    }
    return {};
}

// The looks of one character: "bold", "italic", "struck", "mono", "accent", "dim", "large", or
// "plain" for none of them.
QStringList looksOf(const QTextCharFormat& format)
{
    QStringList found;
    if (format.fontWeight() >= QFont::Bold)
        found << "bold";
    if (format.fontItalic())
        found << "italic";
    if (format.fontStrikeOut())
        found << "struck";
    if (format.fontFamilies().toStringList().contains("Mono"))
        found << "mono";
    if (format.foreground().color() == style.accent && format.hasProperty(QTextFormat::ForegroundBrush))
        found << "accent";
    if (format.foreground().color() == style.dimmed && format.hasProperty(QTextFormat::ForegroundBrush))
        found << "dim";
    if (format.font().pixelSize() > style.pixelSize)
        found << "large";
    return found.isEmpty() ? QStringList{"plain"} : found;
}

} // namespace

// The editing view's highlighting: what each construct looks like, and that typing re-highlights
// only the line typed in.
class MarkdownHighlighterTest : public QObject {
    Q_OBJECT
private slots:
    void looks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("heading mark") << "# Rubrik" << 0 << "#" << QStringList{"bold", "dim", "large"};
        QTest::newRow("heading text") << "## Rubrik" << 0 << "R" << QStringList{"bold", "large"};
        QTest::newRow("not a heading") << "#Rubrik" << 0 << "R" << QStringList{"accent"};
        QTest::newRow("strong") << "en **fet** rad" << 0 << "f" << QStringList{"bold"};
        QTest::newRow("strong markers") << "en **fet** rad" << 0 << "*" << QStringList{"dim"};
        QTest::newRow("emphasis") << "en *kursiv* rad" << 0 << "k" << QStringList{"italic"};
        QTest::newRow("strikethrough") << "~~bort~~" << 0 << "b" << QStringList{"struck"};
        QTest::newRow("inline code") << "ett `kod` här" << 0 << "k" << QStringList{"mono"};
        QTest::newRow("inline code marks") << "ett `kod` här" << 0 << "`" << QStringList{"mono", "dim"};
        QTest::newRow("no emphasis in code") << "`**inte**`" << 0 << "i" << QStringList{"mono"};
        QTest::newRow("link label") << "se [länk](https://a.se) nu" << 0 << "l" << QStringList{"accent"};
        QTest::newRow("link target") << "se [länk](https://a.se) nu" << 0 << "h" << QStringList{"dim"};
        QTest::newRow("web address") << "https://a.se/x_y_z" << 0 << "y" << QStringList{"accent"};
        QTest::newRow("tag") << "en #tagg här" << 0 << "#" << QStringList{"accent"};
        QTest::newRow("no tag inside a word") << "a#tagg" << 0 << "t" << QStringList{"plain"};
        QTest::newRow("quote mark") << "> citat" << 0 << ">" << QStringList{"dim"};
        QTest::newRow("task mark") << "- [ ] uppgift" << 0 << "[" << QStringList{"dim"};
        QTest::newRow("task text") << "- [ ] uppgift" << 0 << "u" << QStringList{"plain"};
        QTest::newRow("inside a fence") << "```\n# inte rubrik\n```\n# rubrik" << 1 << "i" << QStringList{"mono"};
        QTest::newRow("after a fence") << "```\n# inte rubrik\n```\n# rubrik" << 3 << "r" << QStringList{"bold", "large"};
        QTest::newRow("only the same fence closes") << "~~~\n```\nkod\n~~~\nefter" << 2 << "k" << QStringList{"mono"};
        QTest::newRow("after a tilde fence") << "~~~\n```\nkod\n~~~\nefter" << 4 << "e" << QStringList{"plain"};
    }
    void looks()
    {
        QFETCH(QString, text);
        QFETCH(int, block);
        QFETCH(QString, at);
        QFETCH(QStringList, expected);
        QTextDocument document;
        document.setPlainText(text);
        MarkdownHighlighter highlighter(&document, style);
        QCoreApplication::processEvents();
        const QTextBlock line = document.findBlockByNumber(block);
        QCOMPARE(looksOf(formatAt(line, int(line.text().indexOf(at)))), expected);
    }

    void typingHighlightsOnlyItsLine()
    {
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("Rad %1 med **fet** text och #tagg").arg(i);
        QTextDocument document;
        document.setPlainText(lines.join('\n'));
        // Edits reach a highlighter only through a laid-out document, as a text view's is.
        document.documentLayout();
        CountingHighlighter highlighter(&document, style);
        QCoreApplication::processEvents();
        QCOMPARE(highlighter.blocks, 2000);

        highlighter.blocks = 0;
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertText("x");
        QCOMPARE(highlighter.blocks, 1);

        highlighter.blocks = 0;
        QTextCursor(&document).insertText("```\n");
        QCOMPARE(highlighter.blocks, 2001);
        QVERIFY(looksOf(formatAt(document.lastBlock(), 0)).contains("mono"));
    }
};

QTEST_MAIN(MarkdownHighlighterTest)

#include "tst_markdown_highlighter.moc"
