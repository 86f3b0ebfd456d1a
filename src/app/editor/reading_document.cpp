// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/reading_document.h"

#include "markdown/html_renderer.h"
#include "markdown/link_rules.h"
#include "markdown/task_toggle.h"
#include "services/notes_repo.h"
#include "shell/app_state.h"

#include <QDesktopServices>
#include <QImageReader>

namespace {

QString css(const QColor& colour) { return colour.name(QColor::HexRgb); }

QString blended(const QColor& over, const QColor& under, qreal amount)
{
    return css(QColor::fromRgbF(over.redF() * amount + under.redF() * (1 - amount),
                                over.greenF() * amount + under.greenF() * (1 - amount),
                                over.blueF() * amount + under.blueF() * (1 - amount)));
}

} // namespace

template<typename Value>
void ReadingDocument::_set(Value& field, const Value& value)
{
    if (field == value)
        return;
    field = value;
    _stale = true;
    emit inputChanged();
}

void ReadingDocument::setState(AppState* state)
{
    QPointer<AppState> next(state);
    _set(_state, next);
}

void ReadingDocument::setMarkdown(const QString& markdown) { _set(_markdown, markdown); }
void ReadingDocument::setColumnWidth(int width) { _set(_columnWidth, width); }
void ReadingDocument::setShowRemoteImages(bool show) { _set(_showRemoteImages, show); }
void ReadingDocument::setColors(const ColorScheme& colors) { _set(_colors, colors); }
void ReadingDocument::setMonoFontFamily(const QString& family) { _set(_monoFontFamily, family); }

// Qt's rich text takes its look from a style sheet in the document's head.
QString ReadingDocument::_styleSheet() const
{
    const QString code = blended(_colors.onSurface, _colors.surface, 0.07);
    return QStringLiteral("a { color: %1; text-decoration: none; }"
                          "a.task { font-size: 17px; }"
                          "h1 { font-size: 26px; } h2 { font-size: 22px; } h3 { font-size: 19px; }"
                          "h4, h5, h6 { font-size: 16px; }"
                          "code, pre { font-family: '%2'; font-size: 13px; background-color: %3; }"
                          "pre { margin-top: 8px; margin-bottom: 8px; }"
                          "blockquote { color: %4; font-style: italic; margin-left: 16px; }"
                          "table { border-color: %5; border-style: solid; border-collapse: collapse; }"
                          "th { background-color: %3; }"
                          "ul.tasks { list-style-type: none; }"
                          ".image-placeholder { color: %4; font-style: italic; }")
        .arg(css(_colors.primary), _monoFontFamily, code, css(_colors.onSurfaceVariant), css(_colors.outlineVariant));
}

QString ReadingDocument::html() const
{
    if (!_stale)
        return _html;
    markdown::HtmlOptions options{.target = markdown::HtmlTarget::readingView,
                                  .remoteImages = _showRemoteImages,
                                  .columnWidth = _columnWidth,
                                  .imageSize = [](const QString& path) { return QImageReader(path).size(); }};
    if (_state) {
        options.notesDir = _state->repo().notesDir();
        options.attachmentsDir = _state->repo().attachmentsDir();
    }
    _html = QStringLiteral("<html><head><style>%1</style></head><body>%2</body></html>")
                .arg(_styleSheet(), markdown::renderHtml(markdown::parse(_markdown), options));
    _stale = false;
    return _html;
}

int ReadingDocument::taskIndex(const QString& link) const { return markdown::taskIndexOfLink(link).value_or(-1); }

QVariant ReadingDocument::taskMark(int index) const
{
    const std::optional<markdown::TaskMark> mark = markdown::taskMark(_markdown, index);
    if (!mark)
        return {};
    return QVariantMap{{QStringLiteral("position"), int(mark->position)},
                       {QStringLiteral("replacement"), QString(mark->replacement)}};
}

bool ReadingDocument::openExternal(const QString& link) const
{
    const QUrl url = markdown::link_rules::openableLink(link);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}
