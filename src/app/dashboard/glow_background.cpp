// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/glow_background.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

// The rendered picture covers the whole item with RGB32 pixels, so the item can declare its
// painting opaque.
GlowBackground::GlowBackground(QQuickItem* parent) : QQuickPaintedItem(parent) { setOpaquePainting(true); }

void GlowBackground::setBaseColor(const QColor& color)
{
    if (_base == color)
        return;
    _base = color;
    // An emptied picture no longer matches the item's size, so the next paint renders it anew.
    _picture = {};
    emit baseColorChanged();
    update();
}

void GlowBackground::setGlows(const QVariantList& glows)
{
    if (_glowValues == glows)
        return;
    _glowValues = glows;
    _glows.clear();
    for (const QVariant& value : glows) {
        const QVariantMap glow = value.toMap();
        // A missing x, y or radius reads as 0; renderGlows skips a glow whose radius is 0 or less.
        _glows.append({QPointF(glow.value(u"x"_s).toReal(), glow.value(u"y"_s).toReal()), glow.value(u"radius"_s).toReal(),
                       glow.value(u"color"_s).value<QColor>()});
    }
    _picture = {};
    emit glowsChanged();
    update();
}

void GlowBackground::paint(QPainter* painter)
{
    const QSize size = boundingRect().size().toSize();
    // Rendering happens only after a resize or after a setter emptied the picture.
    if (_picture.size() != size)
        _picture = renderGlows(size, _base, _glows);
    painter->drawImage(0, 0, _picture);
}
