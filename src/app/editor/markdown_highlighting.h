// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/markdown_highlighter.h"
#include "shell/theme.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickTextDocument>

#include <memory>

// Puts a MarkdownHighlighter on a QML text editor's document, in the theme's colours:
//   MarkdownHighlighting { document: bodyField.textDocument; colors: Theme.colors; ... }
// The highlighter is made once all properties are set, so the document is highlighted once.
class MarkdownHighlighting : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(ColorScheme colors READ colors WRITE setColors NOTIFY styleChanged)
    Q_PROPERTY(QString monoFontFamily READ monoFontFamily WRITE setMonoFontFamily NOTIFY styleChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY styleChanged)
public:
    using QObject::QObject;
    ~MarkdownHighlighting() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickTextDocument* document() const { return _document; }
    void setDocument(QQuickTextDocument* document);
    const ColorScheme& colors() const { return _colors; }
    void setColors(const ColorScheme& colors);
    const QString& monoFontFamily() const { return _style.monoFontFamily; }
    void setMonoFontFamily(const QString& family);
    int pixelSize() const { return _style.pixelSize; }
    void setPixelSize(int size);

signals:
    void documentChanged();
    void styleChanged();

private:
    void _restyle(MarkdownHighlighter::Style style);
    void _attach();

    QPointer<QQuickTextDocument> _document;
    // Owned by the text document once made; dropped with it or with this object.
    QPointer<MarkdownHighlighter> _highlighter;
    ColorScheme _colors;
    MarkdownHighlighter::Style _style;
    bool _complete = false;
};
