// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQmlEngine>

// The objects that start-up (or a test) made for one QML engine, kept on the engine under their class
// name. QML singletons hand them out from their create(), so construction stays explicit and every
// engine gets the instances it was given. The engine never owns them.
namespace engine_instances {

void provide(QQmlEngine& engine, QObject& instance);
// Stops the program when nothing of that class was provided to the engine: QML would otherwise run
// against a missing singleton.
QObject& provided(QQmlEngine& engine, const char* className);

template<typename T>
T* providedTo(QQmlEngine* engine)
{
    return static_cast<T*>(&provided(*engine, T::staticMetaObject.className()));
}

} // namespace engine_instances
