// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/engine_instances.h"

namespace {

QByteArray keyFor(const char* className) { return QByteArrayLiteral("ombrel.instance.") + className; }

} // namespace

namespace engine_instances {

void provide(QQmlEngine& engine, QObject& instance)
{
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    engine.setProperty(keyFor(instance.metaObject()->className()), QVariant::fromValue(&instance));
}

QObject& provided(QQmlEngine& engine, const char* className)
{
    QObject* instance = engine.property(keyFor(className)).value<QObject*>();
    if (!instance)
        qFatal("No %s was provided to this QML engine", className);
    return *instance;
}

} // namespace engine_instances
