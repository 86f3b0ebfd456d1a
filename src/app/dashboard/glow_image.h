// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>

// A radial glow: its colour (with its opacity) at the centre, fading evenly to nothing at radius.
struct RadialGlow {
    QPointF centre;
    qreal radius = 0;
    QColor color;
};

// The opaque base colour with the glows laid over it in order. The colours are mixed in floating
// point and ordered-dithered down to 8 bits per channel: a faint glow across a whole window changes
// by less than one step per dozen pixels, and plain rounding draws those steps as rings.
QImage renderGlows(QSize size, const QColor& base, const QList<RadialGlow>& glows);
