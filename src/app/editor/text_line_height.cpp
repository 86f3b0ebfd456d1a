// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text_line_height.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

void TextLineHeight::setDocument(QQuickTextDocument* document)
{
    if (_document == document)
        return;
    _document = document;
    emit documentChanged();
    apply();
}

void TextLineHeight::setPixelHeight(qreal height)
{
    if (qFuzzyCompare(_pixelHeight, height))
        return;
    _pixelHeight = height;
    emit pixelHeightChanged();
    apply();
}

void TextLineHeight::apply()
{
    if (!_document || _pixelHeight <= 0)
        return;
    QTextDocument* document = _document->textDocument();
    QTextBlockFormat format;
    format.setLineHeight(_pixelHeight, QTextBlockFormat::FixedHeight);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    document->setUndoRedoEnabled(undo);
}
