// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/theme.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(opacity);
    return color;
}

// The generated tonal-spot roles of seedViolet (2021 scheme, standard contrast).
ColorScheme seedScheme(bool dark)
{
    ColorScheme s;
    s.dark = dark;
    s.primary = QColor::fromRgba(dark ? 0xFFCABEFF : 0xFF615690);
    s.onPrimary = QColor::fromRgba(dark ? 0xFF32285E : 0xFFFFFFFF);
    s.primaryContainer = QColor::fromRgba(dark ? 0xFF493F77 : 0xFFE6DEFF);
    s.onPrimaryContainer = QColor::fromRgba(dark ? 0xFFE6DEFF : 0xFF493F77);
    s.secondary = QColor::fromRgba(dark ? 0xFFCAC3DC : 0xFF605B71);
    s.onSecondary = QColor::fromRgba(dark ? 0xFF312E41 : 0xFFFFFFFF);
    s.secondaryContainer = QColor::fromRgba(dark ? 0xFF484458 : 0xFFE6DFF9);
    s.tertiary = QColor::fromRgba(dark ? 0xFFEDB8CC : 0xFF7C5263);
    s.onTertiary = QColor::fromRgba(dark ? 0xFF492535 : 0xFFFFFFFF);
    s.error = QColor::fromRgba(dark ? 0xFFFFB4AB : 0xFFBA1A1A);
    s.onError = QColor::fromRgba(dark ? 0xFF690005 : 0xFFFFFFFF);
    s.errorContainer = QColor::fromRgba(dark ? 0xFF93000A : 0xFFFFDAD6);
    s.onErrorContainer = QColor::fromRgba(dark ? 0xFFFFDAD6 : 0xFF93000A);
    s.onSurface = QColor::fromRgba(dark ? 0xFFE6E1E9 : 0xFF1C1B20);
    s.onSurfaceVariant = QColor::fromRgba(dark ? 0xFFC9C4D0 : 0xFF48454E);
    s.surfaceContainerHighest = QColor::fromRgba(dark ? 0xFF36343A : 0xFFE6E1E9);
    s.inverseSurface = QColor::fromRgba(dark ? 0xFFE6E1E9 : 0xFF312F36);
    s.inversePrimary = QColor::fromRgba(dark ? 0xFF615690 : 0xFFCABEFF);
    return s;
}

void replaceFixedRoles(ColorScheme& s)
{
    s.surface = QColor::fromRgba(s.dark ? 0xFF14141C : 0xFFFFFFFF);
    s.surfaceContainer = QColor::fromRgba(s.dark ? 0xFF1B1C28 : 0xFFF3F4F8);
    s.surfaceContainerHigh = s.surfaceContainer;
    s.outline = QColor::fromRgba(s.dark ? 0xFF252633 : 0xFFE6E7EE);
    s.outlineVariant = s.outline;
}

TextStyle style(const QString& family, qreal size, qreal lineHeight, int weight, qreal letterSpacing)
{
    TextStyle t;
    t.font = QFont(family);
    t.font.setPixelSize(qRound(size));
    t.font.setWeight(QFont::Weight(weight));
    t.font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    t.color = Qt::black;
    t.lineHeight = lineHeight / size;
    return t;
}

TextStyle restyled(TextStyle t, const QColor& color, int weight, std::optional<qreal> letterSpacing = {})
{
    t.color = color;
    t.font.setWeight(QFont::Weight(weight));
    if (letterSpacing)
        t.font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return t;
}

TextStyle recoloured(TextStyle t, const QColor& color)
{
    t.color = color;
    return t;
}

} // namespace

ColorScheme ColorScheme::fromSeed(bool dark)
{
    ColorScheme scheme = seedScheme(dark);
    replaceFixedRoles(scheme);
    return scheme;
}

TextTheme TextTheme::base(const QString& family)
{
    TextTheme t;
    t.displayLarge = style(family, 57, 64, 400, -0.25);
    t.displayMedium = style(family, 45, 52, 400, 0);
    t.displaySmall = style(family, 36, 44, 400, 0);
    t.headlineLarge = style(family, 32, 40, 400, 0);
    t.headlineMedium = style(family, 28, 36, 400, 0);
    t.headlineSmall = style(family, 24, 32, 400, 0);
    t.titleLarge = style(family, 22, 28, 400, 0);
    t.titleMedium = style(family, 16, 24, 500, 0.15);
    t.titleSmall = style(family, 14, 20, 500, 0.1);
    t.bodyLarge = style(family, 16, 24, 400, 0.5);
    t.bodyMedium = style(family, 14, 20, 400, 0.25);
    t.bodySmall = style(family, 12, 16, 400, 0.4);
    t.labelLarge = style(family, 14, 20, 500, 0.1);
    t.labelMedium = style(family, 12, 16, 500, 0.5);
    t.labelSmall = style(family, 11, 16, 500, 0.5);
    return t;
}

namespace OmbrelTheme {

ThemeData light() { return build(ColorScheme::fromSeed(false), QColor::fromRgba(0xFFFAFAFB), false); }

ThemeData dark() { return build(ColorScheme::fromSeed(true), QColor::fromRgba(OmbrelColors::nightBackground), true); }

TextTheme _textTheme(const TextTheme& base, const QColor& color)
{
    TextTheme t = base;
    t.displayLarge = restyled(base.displayLarge, color, 700, -0.5);
    t.displayMedium = restyled(base.displayMedium, color, 700, -0.3);
    t.displaySmall = recoloured(base.displaySmall, color);
    t.headlineLarge = restyled(base.headlineLarge, color, 700, -0.3);
    t.headlineMedium = restyled(base.headlineMedium, color, 700, -0.2);
    t.headlineSmall = restyled(base.headlineSmall, color, 600, -0.1);
    t.titleLarge = restyled(base.titleLarge, color, 600);
    t.titleMedium = restyled(base.titleMedium, color, 600);
    t.titleSmall = restyled(base.titleSmall, color, 600);
    t.bodyLarge = recoloured(base.bodyLarge, color);
    t.bodyLarge.lineHeight = 1.55;
    t.bodyMedium = recoloured(base.bodyMedium, color);
    t.bodyMedium.lineHeight = 1.55;
    t.bodySmall = recoloured(base.bodySmall, color);
    t.labelLarge = restyled(base.labelLarge, color, 600);
    t.labelMedium = recoloured(base.labelMedium, color);
    t.labelSmall = recoloured(base.labelSmall, color);
    return t;
}

ThemeData build(const ColorScheme& scheme, const QColor& pageBackground, bool dark)
{
    ThemeData t;
    t.colors = scheme;
    t.pageBackground = pageBackground;
    t.dark = dark;
    const QColor onSurface = scheme.onSurface;
    const QColor filled = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
    const TextTheme base = TextTheme::base(fontFamily);
    t.text = _textTheme(base, onSurface);

    t.appBar.background = pageBackground;
    t.appBar.foreground = onSurface;
    t.appBar.title = style(fontFamily, 16, 24, 600, 0.1);
    t.appBar.title.color = onSurface;

    t.card.color = scheme.surface;
    t.card.borderColor = scheme.outline;

    t.divider.color = scheme.outline;

    t.input.fill = filled;
    t.input.hintColor = withAlpha(onSurface, 0.45);
    t.input.borderColor = scheme.outline;
    t.input.focusBorderColor = scheme.primary;

    t.raisedButton.background = scheme.primary;
    t.raisedButton.foreground = scheme.onPrimary;
    t.textButton.foreground = scheme.primary;
    t.textButton.fontWeight = QFont::DemiBold;
    t.textButton.radius = 10;
    t.filledButton.background = scheme.primary;
    t.filledButton.foreground = scheme.onPrimary;
    t.filledButton.fontWeight = QFont::DemiBold;
    t.filledButton.paddingHorizontal = 18;
    t.filledButton.paddingVertical = 14;

    t.icon.color = onSurface;

    t.chip.background = filled;
    t.chip.borderColor = scheme.outline;
    t.chip.label = restyled(base.labelMedium, onSurface, 500);

    t.tooltip.background = QColor::fromRgba(dark ? 0xFF1F2030 : 0xFF1A1B22);
    t.tooltip.text = recoloured(base.bodySmall, Qt::white);

    t.snackBar.background = filled;
    t.snackBar.text = recoloured(base.bodyMedium, onSurface);
    return t;
}

} // namespace OmbrelTheme

QColor OmbrelAccent::glowFor(const ColorScheme& scheme) { return withAlpha(scheme.primary, 0.35); }

QColor OmbrelAccent::forTag(const QString& tag, const QColor& fallback)
{
    if (tag.isEmpty())
        return fallback;
    qint64 sum = 0;
    for (const QChar unit : tag)
        sum += unit.unicode();
    const int hue = int(sum * 47 % 360);
    const double saturation = 0.62;
    const double lightness = 0.62;
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double x = chroma * (1 - std::abs(std::fmod(hue / 60.0, 2) - 1));
    const double m = lightness - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (hue / 60) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const auto channel = [m](double value) { return int(std::lround((value + m) * 255)); };
    return QColor(channel(r), channel(g), channel(b));
}

QEasingCurve easeInOutCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

namespace {

double relativeLuminance(const QColor& color)
{
    const auto linear
        = [](double channel) { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

double OmbrelAccent::contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor OmbrelAccent::readableOn(const QColor& color, const QColor& background, double ratio)
{
    const bool darken = relativeLuminance(background) > 0.18;
    QColor result = color.toHsl();
    // Measured as drawn, in 8 bits a channel.
    const auto drawn = [](const QColor& color) { return QColor::fromRgba(color.rgba()); };
    for (int step = 0; step < 100 && contrastRatio(drawn(result), background) < ratio; ++step) {
        const double lightness = std::clamp(result.lightnessF() + (darken ? -0.01 : 0.01), 0.0, 1.0);
        result.setHslF(result.hslHueF(), result.hslSaturationF(), lightness, color.alphaF());
    }
    return drawn(result);
}
