// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QMetaType>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The application's two looks, light and dark, built from one violet seed colour, and the colours
// that are the same in both. Every group below is a value type that QML reads by property name
// (theme.colors.primary, theme.card.radius, theme.text.titleMedium.font); AppTheme hands out the
// group of the look that is shown.

// The fixed colours, the same in both looks.
namespace OmbrelColors {
inline constexpr QRgb seedViolet = 0xFF7C5CFA;
inline constexpr QRgb dangerRed = 0xFFEF6B7A;
inline constexpr QRgb favoriteGold = 0xFFFFC857;
inline constexpr QRgb glowPink = 0xFFFF7AC6;
inline constexpr QRgb brandVioletLight = 0xFF9D7CFF;
inline constexpr QRgb brandVioletDeep = 0xFF5B3CCF;
inline constexpr QRgb titleLavender = 0xFFE9DEFF;
inline constexpr QRgb titleLilac = 0xFFB89BFF;
inline constexpr QRgb titleInk = 0xFF2B1A6A;
inline constexpr QRgb nightBackground = 0xFF0B0B12;
} // namespace OmbrelColors

// The colour roles of a Material Design 3 scheme that the screens use.
struct ColorScheme {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
    Q_PROPERTY(QColor outline MEMBER outline)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
    Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
public:
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer;
    QColor tertiary, onTertiary;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant;
    QColor inverseSurface, inversePrimary;

    // The tonal-spot scheme of seedViolet at standard contrast, with the five roles the application
    // fixes (surface, surface container, surface container high, outline, outline variant) replaced.
    static ColorScheme fromSeed(bool dark);

    bool operator==(const ColorScheme&) const = default;
};

// One style of the type scale: the font (family, size, weight, letter spacing), its colour and its
// line height as a multiple of the size.
struct TextStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight)
public:
    QFont font;
    QColor color;
    qreal lineHeight = 1.0;

    bool operator==(const TextStyle&) const = default;
};

struct TextTheme {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(TextStyle displayMedium MEMBER displayMedium)
    Q_PROPERTY(TextStyle displaySmall MEMBER displaySmall)
    Q_PROPERTY(TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(TextStyle headlineSmall MEMBER headlineSmall)
    Q_PROPERTY(TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(TextStyle titleSmall MEMBER titleSmall)
    Q_PROPERTY(TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(TextStyle labelSmall MEMBER labelSmall)
public:
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The Material Design 3 type scale in the given family, in black.
    static TextTheme base(const QString& family);

    bool operator==(const TextTheme&) const = default;
};

struct AppBarStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(qreal elevation MEMBER elevation)
    Q_PROPERTY(bool centerTitle MEMBER centerTitle)
    Q_PROPERTY(TextStyle title MEMBER title)
public:
    QColor background, foreground;
    qreal elevation = 0;
    bool centerTitle = false;
    TextStyle title;

    bool operator==(const AppBarStyle&) const = default;
};

struct CardStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal margin MEMBER margin)
    Q_PROPERTY(qreal elevation MEMBER elevation)
public:
    QColor color, borderColor;
    qreal borderWidth = 1, radius = 14, margin = 0, elevation = 0;

    bool operator==(const CardStyle&) const = default;
};

struct DividerStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal thickness MEMBER thickness)
    Q_PROPERTY(qreal space MEMBER space)
public:
    QColor color;
    qreal thickness = 1, space = 1;

    bool operator==(const DividerStyle&) const = default;
};

struct InputStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor hintColor MEMBER hintColor)
    Q_PROPERTY(int hintWeight MEMBER hintWeight)
    Q_PROPERTY(qreal paddingHorizontal MEMBER paddingHorizontal)
    Q_PROPERTY(qreal paddingVertical MEMBER paddingVertical)
    Q_PROPERTY(bool dense MEMBER dense)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(QColor focusBorderColor MEMBER focusBorderColor)
    Q_PROPERTY(qreal focusBorderWidth MEMBER focusBorderWidth)
public:
    QColor fill, hintColor;
    int hintWeight = QFont::Normal;
    qreal paddingHorizontal = 14, paddingVertical = 12;
    bool dense = false;
    qreal radius = 12;
    QColor borderColor;
    qreal borderWidth = 1;
    QColor focusBorderColor;
    qreal focusBorderWidth = 1.5;

    bool operator==(const InputStyle&) const = default;
};

struct ButtonStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(int fontWeight MEMBER fontWeight)
    Q_PROPERTY(qreal paddingHorizontal MEMBER paddingHorizontal)
    Q_PROPERTY(qreal paddingVertical MEMBER paddingVertical)
    Q_PROPERTY(qreal radius MEMBER radius)
public:
    QColor background = Qt::transparent, foreground;
    int fontWeight = QFont::Medium;
    qreal paddingHorizontal = 16, paddingVertical = 10, radius = 12;

    bool operator==(const ButtonStyle&) const = default;
};

struct IconStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(QColor color MEMBER color)
public:
    qreal size = 20;
    QColor color;

    bool operator==(const IconStyle&) const = default;
};

struct ChipStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal paddingHorizontal MEMBER paddingHorizontal)
    Q_PROPERTY(qreal paddingVertical MEMBER paddingVertical)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(TextStyle label MEMBER label)
public:
    QColor background, borderColor;
    qreal borderWidth = 1, paddingHorizontal = 10, paddingVertical = 6, radius = 10;
    TextStyle label;

    bool operator==(const ChipStyle&) const = default;
};

struct TooltipStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal paddingHorizontal MEMBER paddingHorizontal)
    Q_PROPERTY(qreal paddingVertical MEMBER paddingVertical)
    Q_PROPERTY(TextStyle text MEMBER text)
public:
    QColor background;
    qreal radius = 8, paddingHorizontal = 10, paddingVertical = 6;
    TextStyle text;

    bool operator==(const TooltipStyle&) const = default;
};

struct SnackBarStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(bool floating MEMBER floating)
    Q_PROPERTY(TextStyle text MEMBER text)
public:
    QColor background;
    qreal radius = 12;
    bool floating = true;
    TextStyle text;

    bool operator==(const SnackBarStyle&) const = default;
};

// One complete look: its scheme, page background and the styles of every kind of element.
struct ThemeData {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(ColorScheme colors MEMBER colors)
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(TextTheme text MEMBER text)
    Q_PROPERTY(AppBarStyle appBar MEMBER appBar)
    Q_PROPERTY(CardStyle card MEMBER card)
    Q_PROPERTY(DividerStyle divider MEMBER divider)
    Q_PROPERTY(InputStyle input MEMBER input)
    Q_PROPERTY(ButtonStyle raisedButton MEMBER raisedButton)
    Q_PROPERTY(ButtonStyle textButton MEMBER textButton)
    Q_PROPERTY(ButtonStyle filledButton MEMBER filledButton)
    Q_PROPERTY(IconStyle icon MEMBER icon)
    Q_PROPERTY(ChipStyle chip MEMBER chip)
    Q_PROPERTY(TooltipStyle tooltip MEMBER tooltip)
    Q_PROPERTY(SnackBarStyle snackBar MEMBER snackBar)
public:
    ColorScheme colors;
    QColor pageBackground;
    bool dark = false;
    TextTheme text;
    AppBarStyle appBar;
    CardStyle card;
    DividerStyle divider;
    InputStyle input;
    ButtonStyle raisedButton, textButton, filledButton;
    IconStyle icon;
    ChipStyle chip;
    TooltipStyle tooltip;
    SnackBarStyle snackBar;

    bool operator==(const ThemeData&) const = default;
};

namespace OmbrelTheme {

inline const QString fontFamily = QStringLiteral("Inter");
inline const QString monoFontFamily = QStringLiteral("JetBrains Mono");
// The opacity of the tint that a hovered and a pressed control lays over itself, in its content colour.
inline constexpr qreal hoverTint = 0.08;
inline constexpr qreal pressTint = 0.16;

ThemeData light();
ThemeData dark();
ThemeData build(const ColorScheme& scheme, const QColor& pageBackground, bool dark);
TextTheme _textTheme(const TextTheme& base, const QColor& color);

} // namespace OmbrelTheme

namespace OmbrelAccent {
// The scheme's primary colour at 35 % opacity: the glow behind the logo.
QColor glowFor(const ColorScheme& scheme);

// The tag colour rule: every tag text gets its own hue from the sum of its UTF-16 code units; the
// empty text gets the fallback.
QColor forTag(const QString& tag, const QColor& fallback);

// The WCAG contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// The colour in its own hue, darkened on a light background or lightened on a dark one until it
// reaches the contrast ratio against the background (4.5 is WCAG AA for text of normal size).
QColor readableOn(const QColor& color, const QColor& background, double ratio);
} // namespace OmbrelAccent

// The standard ease-in-out curve: the cubic Bézier 0.42, 0, 0.58, 1.
QEasingCurve easeInOutCurve();
