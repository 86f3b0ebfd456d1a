// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend_config.h"
#include "util/errors.h"

#include <QTest>

// The backend's address and key: build settings that the environment overrides.
class TestBackendConfig : public QObject {
    Q_OBJECT

private slots:
    // Clears both overrides after each test so the build values apply again.
    void cleanup()
    {
        qunsetenv("OMBREL_BACKEND_URL");
        qunsetenv("OMBREL_BACKEND_KEY");
    }

    void buildSettingsApplyWithoutOverrides()
    {
        const BackendConfig config = BackendConfig::fromBuildAndEnvironment();
        // With no overrides the values compiled in through the OMBREL_BACKEND_URL and
        // OMBREL_BACKEND_KEY macros come back unchanged.
        QCOMPARE(config.url, QUrl(OMBREL_BACKEND_URL));
        QCOMPARE(config.key, QStringLiteral(OMBREL_BACKEND_KEY));
    }

    void environmentOverridesTheBuild()
    {
        qputenv("OMBREL_BACKEND_URL", "https://abc.example.com/");
        qputenv("OMBREL_BACKEND_KEY", "sb_publishable_test");
        const BackendConfig config = BackendConfig::fromBuildAndEnvironment();
        QCOMPARE(config.url, QUrl("https://abc.example.com"));
        QCOMPARE(config.key, "sb_publishable_test");

        // An empty variable counts as unset, so the build URL applies.
        qputenv("OMBREL_BACKEND_URL", "");
        QCOMPARE(BackendConfig::fromBuildAndEnvironment().url, QUrl(OMBREL_BACKEND_URL));
    }

    void addressesOtherThanHttpAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("no scheme") << "127.0.0.1:54321";
        QTest::newRow("other scheme") << "ftp://example.com";
        // Every row must make make() throw OmbrelError: no scheme, a scheme other than http, or
        // http with no host.
        QTest::newRow("no host") << "http://";
    }

    void addressesOtherThanHttpAreRefused()
    {
        QFETCH(QString, url);
        QVERIFY_THROWS_EXCEPTION(OmbrelError, BackendConfig::make(url, {}));
    }
};

QTEST_GUILESS_MAIN(TestBackendConfig)
#include "tst_backend_config.moc"
