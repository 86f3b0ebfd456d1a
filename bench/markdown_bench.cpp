// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of Markdown in the editor on a 1 MB note: a keystroke at the end of the note with the
// highlighter on, against the same keystroke without it (the goal is one frame, 16 ms); and the
// reading view's rendering (parse and HTML) against md4c's bare parse of the same bytes.
#include "timing.h"

#include "editor/markdown_highlighter.h"
#include "markdown/html_renderer.h"
#include "markdown/markdown_document.h"

#include <md4c.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <memory>

namespace {

using bench::median;
using bench::millisSince;
using Clock = bench::SteadyClock;

constexpr qsizetype noteBytes = 1 << 20;
const MarkdownHighlighter::Style style{QColor(0x615690), QColor(0x99999999), QStringLiteral("JetBrains Mono"), 15};

// About 1 MB of the Markdown notes hold: headings, paragraphs with emphasis, links and tags, task
// lists, tables, quotes and code fences.
QString largeNote()
{
    const QString section = QStringLiteral(
        "## Avsnitt %1\n\n"
        "Här är en **viktig** rad med *betoning*, `kod`, en [länk](https://example.se/%1) och #tagg-%1.\n"
        "Mer text som fortsätter stycket med åäö och ~~struket~~ innehåll för att likna en riktig anteckning.\n\n"
        "- [ ] uppgift %1\n- [x] klar uppgift\n  - underpunkt med https://example.se/x\n\n"
        "| a | b |\n|---|---|\n| %1 | **fet** |\n\n"
        "> ett citat som sträcker sig\n> över två rader\n\n"
        "```cpp\nint value = %1; // kod\n```\n\n");
    QString note;
    for (int i = 0; note.toUtf8().size() < noteBytes; ++i) {
        for (int j = 0; j < 100; ++j)
            note += section.arg(i * 100 + j);
    }
    return note;
}

struct Keystrokes {
    double medianMs;
    double firstMs;
    // The slowest after the first.
    double slowestMs;
};

// Types `count` characters at the end of the note, laying the document out after each as a view
// would, and times each keystroke.
Keystrokes typeAtTheEnd(const QString& note, bool highlighted, int count)
{
    QTextDocument document;
    document.setPlainText(note);
    std::unique_ptr<MarkdownHighlighter> highlighter;
    if (highlighted) {
        highlighter = std::make_unique<MarkdownHighlighter>(&document, style);
        QCoreApplication::processEvents();
    }
    document.setTextWidth(800);
    document.documentLayout()->documentSize();
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        end.insertText(i % 10 == 9 ? QStringLiteral(" ") : QStringLiteral("a"));
        document.documentLayout()->documentSize();
        times.push_back(millisSince(start));
    }
    return {median(times), times.front(), *std::max_element(times.begin() + 1, times.end())};
}

int bareParse(const QString& note)
{
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE size, void* total) {
        *static_cast<qsizetype*>(total) += size;
        return 0;
    };
    const QByteArray utf8 = note.toUtf8();
    qsizetype total = 0;
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &total);
    return int(total);
}

template<typename Work>
double medianOf(int runs, const Work& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(millisSince(start));
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString note = largeNote();
    std::printf("note: %lld bytes of UTF-8, %lld lines\n", qlonglong(note.toUtf8().size()), qlonglong(note.count(u'\n')));

    const Keystrokes plain = typeAtTheEnd(note, false, 200);
    const Keystrokes highlighted = typeAtTheEnd(note, true, 200);
    std::printf("keystroke at the end, median / first / slowest after the first: highlighted %.3f / %.1f / %.3f ms, "
                "plain %.3f / %.1f / %.3f ms, median ratio %.2fx; goal 16 ms\n",
                highlighted.medianMs, highlighted.firstMs, highlighted.slowestMs, plain.medianMs, plain.firstMs, plain.slowestMs,
                highlighted.medianMs / plain.medianMs);

    const double highlightAll = medianOf(5, [&] {
        QTextDocument document;
        document.setPlainText(note);
        MarkdownHighlighter highlighter(&document, style);
        QCoreApplication::processEvents();
    });
    const double setText = medianOf(5, [&] {
        QTextDocument document;
        document.setPlainText(note);
    });
    std::printf("opening (whole note highlighted once): %.1f ms, against setting the text alone %.1f ms, ratio %.2fx\n",
                highlightAll, setText, highlightAll / setText);

    int sink = 0;
    const double parse = medianOf(9, [&] { sink += bareParse(note); });
    const double render = medianOf(9, [&] {
        sink += int(markdown::renderHtml(markdown::parse(note), {.target = markdown::HtmlTarget::readingView}).size());
    });
    std::printf("reading view HTML: %.1f ms, against md4c's bare parse %.1f ms, ratio %.2fx (%d)\n", render, parse,
                render / parse, sink % 2);
    return 0;
}
