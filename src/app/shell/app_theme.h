// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/profile.h"
#include "shell/engine_instances.h"
#include "shell/theme.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantAnimation>

class SystemAppearance;

// The theme object that QML reads as the singleton `Theme`: the look currently shown, picked from the light and
// the dark theme by the theme choice (system follows the operating system), with every colour
// moving over 200 ms when the look changes. Screens bind to its groups:
//   color: Theme.colors.onSurface        font: Theme.text.titleMedium.font
//   radius: Theme.card.radius            color: Theme.dangerRed
//   color: Theme.stateTint(Theme.colors.primary, button.hovered, button.down)
class AppTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QString choice READ choiceName WRITE setChoiceName NOTIFY choiceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(ColorScheme colors READ colors NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor glow READ glow NOTIFY changed)
    Q_PROPERTY(TextTheme text READ text NOTIFY changed)
    Q_PROPERTY(AppBarStyle appBar READ appBar NOTIFY changed)
    Q_PROPERTY(CardStyle card READ card NOTIFY changed)
    Q_PROPERTY(DividerStyle divider READ divider NOTIFY changed)
    Q_PROPERTY(InputStyle input READ input NOTIFY changed)
    Q_PROPERTY(ButtonStyle raisedButton READ raisedButton NOTIFY changed)
    Q_PROPERTY(ButtonStyle textButton READ textButton NOTIFY changed)
    Q_PROPERTY(ButtonStyle filledButton READ filledButton NOTIFY changed)
    Q_PROPERTY(IconStyle icon READ icon NOTIFY changed)
    Q_PROPERTY(ChipStyle chip READ chip NOTIFY changed)
    Q_PROPERTY(TooltipStyle tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(SnackBarStyle snackBar READ snackBar NOTIFY changed)
    Q_PROPERTY(QString fontFamily MEMBER _fontFamily CONSTANT)
    Q_PROPERTY(QString monoFontFamily MEMBER _monoFontFamily CONSTANT)
    Q_PROPERTY(QColor seedViolet READ seedViolet CONSTANT)
    Q_PROPERTY(QColor dangerRed READ dangerRed CONSTANT)
    Q_PROPERTY(QColor favoriteGold READ favoriteGold CONSTANT)
    Q_PROPERTY(QColor glowPink READ glowPink CONSTANT)
    Q_PROPERTY(QColor brandVioletLight READ brandVioletLight CONSTANT)
    Q_PROPERTY(QColor brandVioletDeep READ brandVioletDeep CONSTANT)
    Q_PROPERTY(QColor titleLavender READ titleLavender CONSTANT)
    Q_PROPERTY(QColor titleLilac READ titleLilac CONSTANT)
    Q_PROPERTY(QColor titleInk READ titleInk CONSTANT)
    Q_PROPERTY(QColor nightBackground READ nightBackground CONSTANT)
public:
    static constexpr int transitionMs = 200;

    // Starts on the look of the initial choice at once, without the transition.
    AppTheme(SystemAppearance& system, ThemeChoice initial, QObject* parent = nullptr);

    // The instance start-up provided to this engine.
    static AppTheme* create(QQmlEngine* engine, QJSEngine*) { return engine_instances::providedTo<AppTheme>(engine); }

    ThemeChoice choice() const { return _choice; }
    void setChoice(ThemeChoice choice);
    QString choiceName() const { return themeChoiceName(_choice); }
    // Unknown names are refused: the choice stays as it was.
    void setChoiceName(const QString& name);

    // The look being moved to (or shown); current() is what is painted at this moment.
    bool dark() const { return _target.dark; }
    const ThemeData& current() const { return _current; }

    ColorScheme colors() const { return _current.colors; }
    QColor pageBackground() const { return _current.pageBackground; }
    QColor glow() const { return OmbrelAccent::glowFor(_current.colors); }
    TextTheme text() const { return _current.text; }
    AppBarStyle appBar() const { return _current.appBar; }
    CardStyle card() const { return _current.card; }
    DividerStyle divider() const { return _current.divider; }
    InputStyle input() const { return _current.input; }
    ButtonStyle raisedButton() const { return _current.raisedButton; }
    ButtonStyle textButton() const { return _current.textButton; }
    ButtonStyle filledButton() const { return _current.filledButton; }
    IconStyle icon() const { return _current.icon; }
    ChipStyle chip() const { return _current.chip; }
    TooltipStyle tooltip() const { return _current.tooltip; }
    SnackBarStyle snackBar() const { return _current.snackBar; }

    static QColor seedViolet() { return QColor::fromRgba(OmbrelColors::seedViolet); }
    static QColor dangerRed() { return QColor::fromRgba(OmbrelColors::dangerRed); }
    static QColor favoriteGold() { return QColor::fromRgba(OmbrelColors::favoriteGold); }
    static QColor glowPink() { return QColor::fromRgba(OmbrelColors::glowPink); }
    static QColor brandVioletLight() { return QColor::fromRgba(OmbrelColors::brandVioletLight); }
    static QColor brandVioletDeep() { return QColor::fromRgba(OmbrelColors::brandVioletDeep); }
    static QColor titleLavender() { return QColor::fromRgba(OmbrelColors::titleLavender); }
    static QColor titleLilac() { return QColor::fromRgba(OmbrelColors::titleLilac); }
    static QColor titleInk() { return QColor::fromRgba(OmbrelColors::titleInk); }
    static QColor nightBackground() { return QColor::fromRgba(OmbrelColors::nightBackground); }

    // The tag colour rule for QML (note cards, tag chips).
    Q_INVOKABLE QColor accentForTag(const QString& tag, const QColor& fallback) const
    {
        return OmbrelAccent::forTag(tag, fallback);
    }
    // The colour in its hue with the contrast ratio against the background (see OmbrelAccent).
    Q_INVOKABLE QColor readableOn(const QColor& color, const QColor& background, qreal ratio) const
    {
        return OmbrelAccent::readableOn(color, background, ratio);
    }
    // The tint a control lays over itself in its content colour: pressed over hovered over none.
    Q_INVOKABLE QColor stateTint(const QColor& color, bool hovered, bool pressed) const
    {
        QColor tint = color;
        tint.setAlphaF(pressed ? OmbrelTheme::pressTint : hovered ? OmbrelTheme::hoverTint : 0);
        return tint;
    }
    Q_INVOKABLE qreal contrastRatio(const QColor& a, const QColor& b) const { return OmbrelAccent::contrastRatio(a, b); }
    // The standard ease-in-out curve at progress t (0 to 1).
    Q_INVOKABLE qreal easeInOut(qreal t) const { return easeInOutCurve().valueForProgress(t); }

signals:
    void choiceChanged();
    void changed();

private:
    bool _wantsDark() const;
    void _retarget();
    void _step(qreal t);

    SystemAppearance& _system;
    ThemeChoice _choice;
    ThemeData _from;
    ThemeData _target;
    ThemeData _current;
    QVariantAnimation _transition;
    QString _fontFamily = OmbrelTheme::fontFamily;
    QString _monoFontFamily = OmbrelTheme::monoFontFamily;
};
