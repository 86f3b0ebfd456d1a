#pragma once

#include <QQmlEngine>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>

// Gives every paragraph of a QML text editor's document the same line height, as a multiple of the
// font's line spacing (TextEdit has no line height of its own). Apply it after the text has been
// set: paragraphs typed later inherit the height from the paragraph they are split from.
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)
public:
    using QObject::QObject;

    QQuickTextDocument* document() const { return _document; }
    void setDocument(QQuickTextDocument* document);
    qreal factor() const { return _factor; }
    void setFactor(qreal factor);

    // Sets the line height on every paragraph, outside the undo history.
    Q_INVOKABLE void apply();

signals:
    void documentChanged();
    void factorChanged();

private:
    QPointer<QQuickTextDocument> _document;
    qreal _factor = 1.0;
};
