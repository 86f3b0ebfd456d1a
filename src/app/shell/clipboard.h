#pragma once

#include <QQmlEngine>
#include <QObject>
#include <QString>

// The system clipboard's plain text, for QML.
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE QString text() const;
};
