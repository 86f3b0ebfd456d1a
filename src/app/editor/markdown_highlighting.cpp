// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/markdown_highlighting.h"

#include <QTextDocument>

MarkdownHighlighting::~MarkdownHighlighting() { delete _highlighter.data(); }

void MarkdownHighlighting::componentComplete()
{
    _complete = true;
    _attach();
}

void MarkdownHighlighting::setDocument(QQuickTextDocument* document)
{
    if (_document == document)
        return;
    _document = document;
    _attach();
    emit documentChanged();
}

void MarkdownHighlighting::_attach()
{
    delete _highlighter.data();
    if (_complete && _document)
        _highlighter = new MarkdownHighlighter(_document->textDocument(), _style);
}

void MarkdownHighlighting::setColors(const ColorScheme& colors)
{
    if (_colors == colors)
        return;
    _colors = colors;
    MarkdownHighlighter::Style style = _style;
    style.accent = colors.primary;
    style.dimmed = colors.onSurface;
    style.dimmed.setAlphaF(0.4);
    _restyle(style);
}

void MarkdownHighlighting::setMonoFontFamily(const QString& family)
{
    MarkdownHighlighter::Style style = _style;
    style.monoFontFamily = family;
    _restyle(style);
}

void MarkdownHighlighting::setPixelSize(int size)
{
    MarkdownHighlighter::Style style = _style;
    style.pixelSize = size;
    _restyle(style);
}

void MarkdownHighlighting::_restyle(MarkdownHighlighter::Style style)
{
    if (style == _style)
        return;
    _style = std::move(style);
    if (_highlighter)
        _highlighter->setStyle(_style);
    emit styleChanged();
}
