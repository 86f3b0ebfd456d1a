// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/theme.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

class AppState;
Q_MOC_INCLUDE("shell/app_state.h")

// The reading view's document: a note body rendered as the HTML that Qt's rich-text view shows, in
// the theme's colours, with the note's attachments drawn at the column's width. It also answers the
// links the view reports: a task item's link names the item to tick, any other link is handed to
// the desktop's browser only when it is http, https or mailto.
class ReadingDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* state READ state WRITE setState NOTIFY inputChanged)
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY inputChanged)
    Q_PROPERTY(int columnWidth READ columnWidth WRITE setColumnWidth NOTIFY inputChanged)
    Q_PROPERTY(bool showRemoteImages READ showRemoteImages WRITE setShowRemoteImages NOTIFY inputChanged)
    Q_PROPERTY(ColorScheme colors READ colors WRITE setColors NOTIFY inputChanged)
    Q_PROPERTY(QString monoFontFamily READ monoFontFamily WRITE setMonoFontFamily NOTIFY inputChanged)
    // Rendered when first read after a change of any input.
    Q_PROPERTY(QString html READ html NOTIFY inputChanged)
public:
    using QObject::QObject;

    AppState* state() const { return _state; }
    void setState(AppState* state);
    const QString& markdown() const { return _markdown; }
    void setMarkdown(const QString& markdown);
    int columnWidth() const { return _columnWidth; }
    void setColumnWidth(int width);
    bool showRemoteImages() const { return _showRemoteImages; }
    void setShowRemoteImages(bool show);
    const ColorScheme& colors() const { return _colors; }
    void setColors(const ColorScheme& colors);
    const QString& monoFontFamily() const { return _monoFontFamily; }
    void setMonoFontFamily(const QString& family);

    QString html() const;

    // The index of the task item a link of the view names; -1 for any other link.
    Q_INVOKABLE int taskIndex(const QString& link) const;
    // Where the task item's mark stands in the markdown and what replaces it, as
    // { position, replacement }; null when the markdown has no such item.
    Q_INVOKABLE QVariant taskMark(int index) const;
    // Opens an http, https or mailto link in the desktop's browser; false for anything else.
    Q_INVOKABLE bool openExternal(const QString& link) const;

signals:
    void inputChanged();

private:
    template<typename Value>
    void _set(Value& field, const Value& value);
    QString _styleSheet() const;

    QPointer<AppState> _state;
    QString _markdown;
    int _columnWidth = 0;
    bool _showRemoteImages = false;
    ColorScheme _colors;
    QString _monoFontFamily;
    mutable QString _html;
    mutable bool _stale = true;
};
