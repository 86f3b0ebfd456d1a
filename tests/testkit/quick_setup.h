// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app_harness.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <memory>

// The set-up of a Qt Quick Test program: the bundled fonts, and for every QML test file a fresh
// fixture (the app harness or an area fixture derived from it) installed into that file's engine.
// A program names it with its fixture: QUICK_TEST_MAIN_WITH_SETUP(area, QuickSetupFor<Fixture>).
class QuickSetup : public QObject {
    Q_OBJECT
public:
    using MakeFixture = std::function<std::unique_ptr<AppHarness>()>;
    explicit QuickSetup(MakeFixture make) : _make(std::move(make)) {}

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    MakeFixture _make;
    std::unique_ptr<AppHarness> _fixture;
};

// The set-up for a fixture that needs nothing to be made.
template<typename Fixture>
class QuickSetupFor : public QuickSetup {
public:
    QuickSetupFor() : QuickSetup([] { return std::make_unique<Fixture>(); }) {}
};
