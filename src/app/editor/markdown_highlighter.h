// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QSyntaxHighlighter>

// How the editing view marks up Markdown while it is typed. Qt calls highlightBlock for each block
// (line) that changed, with the state the block before it left (inside a code fence or not), so
// typing re-highlights one line, and more only when a fence opens or closes.
//   headings: larger and bold; emphasis: italic, bold, struck out; inline code and fences: the
//   monospace font; links, web addresses and #tags: the accent colour; markup characters: dimmed.
class MarkdownHighlighter : public QSyntaxHighlighter {
public:
    struct Style {
        QColor accent;
        QColor dimmed;
        QString monoFontFamily;
        // The body's font size, which headings grow from.
        int pixelSize = 15;

        bool operator==(const Style&) const = default;
    };

    // Qt highlights the whole document once the event loop runs (and no edit is highlighted before).
    MarkdownHighlighter(QTextDocument* document, const Style& style);

    // Highlights the whole document again in the new style.
    void setStyle(const Style& style);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Range {
        qsizetype start;
        qsizetype end;
    };

    bool _continueFence(const QString& text);
    bool _openFence(const QString& text);
    qsizetype _blockMarkers(const QString& text);
    void _inline(const QString& text, qsizetype from);
    QList<Range> _codeSpans(const QString& text, qsizetype from);
    void _add(qsizetype start, qsizetype length, const QTextCharFormat& format);
    void _dim(qsizetype start, qsizetype length) { _add(start, length, _dimmed); }
    void _takeStyle(const Style& style);

    Style _style;
    QTextCharFormat _dimmed;
    QTextCharFormat _mono;
    QTextCharFormat _accent;
};
