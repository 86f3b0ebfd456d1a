// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/glow_image.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QVariantList>

// Paints the base colour and radial glows over its whole area, dithered (see renderGlows). Each glow
// is given as { x, y, radius, color } in the item's coordinates. The picture is made anew only when
// the size or a value changes.
class GlowBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY baseColorChanged)
    Q_PROPERTY(QVariantList glows READ glows WRITE setGlows NOTIFY glowsChanged)
public:
    explicit GlowBackground(QQuickItem* parent = nullptr);

    QColor baseColor() const { return _base; }
    void setBaseColor(const QColor& color);
    QVariantList glows() const { return _glowValues; }
    void setGlows(const QVariantList& glows);

    void paint(QPainter* painter) override;

signals:
    void baseColorChanged();
    void glowsChanged();

private:
    QColor _base;
    QVariantList _glowValues;
    QList<RadialGlow> _glows;
    QImage _picture;
};
