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

void TextLineHeight::setFactor(qreal factor)
{
    if (qFuzzyCompare(_factor, factor))
        return;
    _factor = factor;
    emit factorChanged();
    apply();
}

void TextLineHeight::apply()
{
    if (!_document)
        return;
    QTextDocument* document = _document->textDocument();
    QTextBlockFormat format;
    format.setLineHeight(_factor * 100, QTextBlockFormat::ProportionalHeight);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    document->setUndoRedoEnabled(undo);
}
