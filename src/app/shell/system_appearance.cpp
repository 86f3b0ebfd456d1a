// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/system_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

bool paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent), _dark(paletteIsDark(QGuiApplication::palette()))
{
    qApp->installEventFilter(this);
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        _update();
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::_update()
{
    const bool dark = paletteIsDark(QGuiApplication::palette());
    if (dark == _dark)
        return;
    _dark = dark;
    emit darkChanged();
}
