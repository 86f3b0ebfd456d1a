// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQmlEngine>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>

// Gives every paragraph of a QML text editor's document the same line height in pixels (TextEdit
// has no line height of its own), so 1.75 × a 15 px font is 26.25 whatever the font's own line
// spacing. Apply it after the text has been set: paragraphs typed later inherit the height from the
// paragraph they are split from.
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal pixelHeight READ pixelHeight WRITE setPixelHeight NOTIFY pixelHeightChanged)
public:
    using QObject::QObject;

    QQuickTextDocument* document() const { return _document; }
    void setDocument(QQuickTextDocument* document);
    qreal pixelHeight() const { return _pixelHeight; }
    void setPixelHeight(qreal height);

    // Sets the line height on every paragraph, outside the undo history.
    Q_INVOKABLE void apply();

signals:
    void documentChanged();
    void pixelHeightChanged();

private:
    QPointer<QQuickTextDocument> _document;
    qreal _pixelHeight = 0;
};
