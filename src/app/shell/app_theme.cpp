// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_theme.h"

#include "shell/system_appearance.h"

#include <QMetaProperty>

namespace {

QColor mix(const QColor& from, const QColor& to, qreal t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
                            lerp(from.alphaF(), to.alphaF()));
}

// Moves every colour of a value group (and of the groups inside it) from `from` toward `to`;
// everything that is not a colour already holds the target's value in `out`.
void blendColours(const QMetaObject& group, void* out, const void* from, const void* to, qreal t)
{
    for (int i = 0; i < group.propertyCount(); ++i) {
        const QMetaProperty property = group.property(i);
        const QVariant start = property.readOnGadget(from);
        QVariant end = property.readOnGadget(to);
        if (end.metaType() == QMetaType::fromType<QColor>()) {
            property.writeOnGadget(out, mix(start.value<QColor>(), end.value<QColor>(), t));
        } else if (end.metaType().flags() & QMetaType::IsGadget) {
            QVariant nested = end;
            blendColours(*end.metaType().metaObject(), nested.data(), start.constData(), end.constData(), t);
            property.writeOnGadget(out, nested);
        }
    }
}

} // namespace

AppTheme::AppTheme(SystemAppearance& system, ThemeChoice initial, QObject* parent)
    : QObject(parent), _system(system), _choice(initial)
{
    _target = _wantsDark() ? OmbrelTheme::dark() : OmbrelTheme::light();
    _from = _current = _target;
    _transition.setDuration(transitionMs);
    _transition.setStartValue(0.0);
    _transition.setEndValue(1.0);
    connect(&_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { _step(value.toReal()); });
    connect(&_system, &SystemAppearance::darkChanged, this, &AppTheme::_retarget);
}

void AppTheme::setChoice(ThemeChoice choice)
{
    if (choice == _choice)
        return;
    _choice = choice;
    emit choiceChanged();
    _retarget();
}

void AppTheme::setChoiceName(const QString& name)
{
    if (const std::optional<ThemeChoice> choice = themeChoiceFromName(name))
        setChoice(*choice);
}

bool AppTheme::_wantsDark() const
{
    switch (_choice) {
    case ThemeChoice::dark: return true;
    case ThemeChoice::light: return false;
    case ThemeChoice::system: break;
    }
    return _system.dark();
}

void AppTheme::_retarget()
{
    if (_wantsDark() == _target.dark)
        return;
    _transition.stop();
    _from = _current;
    _target = _wantsDark() ? OmbrelTheme::dark() : OmbrelTheme::light();
    _step(0);
    _transition.start();
}

void AppTheme::_step(qreal t)
{
    ThemeData next = _target;
    blendColours(ThemeData::staticMetaObject, &next, &_from, &_target, t);
    _current = next;
    emit changed();
}
