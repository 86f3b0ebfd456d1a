// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_theme.h"
#include "shell/system_appearance.h"
#include "shell/theme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

class TestTheme : public QObject {
    Q_OBJECT

    static void setSystemDark(bool dark)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        QGuiApplication::setPalette(palette);
    }

private slots:
    void cleanup() { setSystemDark(false); }

    void tagColours_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("abc") << "abc" << QRgb(0xFF62DA86);
        QTest::newRow("work") << "work" << QRgb(0xFFDA62B8);
        QTest::newRow("Work differs from work") << "Work" << QRgb(0xFF7C62DA);
        QTest::newRow("empty gives the fallback") << "" << QRgb(0xFF123456);
        // U+1F600 counts as its two surrogates: 0xD83D + 0xDE00 = 112189, hue 112189 * 47 % 360 = 323.
        QTest::newRow("astral character") << QString::fromUtf8("\xF0\x9F\x98\x80") << QRgb(0xFFDA62AC);
    }

    void tagColours()
    {
        QFETCH(QString, tag);
        QFETCH(QRgb, expected);
        QCOMPARE(OmbrelAccent::forTag(tag, QColor::fromRgba(0xFF123456)).rgba(), expected);
    }

    void replacedRolesAndPageBackgrounds()
    {
        const ThemeData light = OmbrelTheme::light();
        const ThemeData dark = OmbrelTheme::dark();
        QVERIFY(!light.dark && !light.colors.dark && dark.dark && dark.colors.dark);
        QCOMPARE(light.colors.surface.rgba(), 0xFFFFFFFFu);
        QCOMPARE(light.colors.surfaceContainer.rgba(), 0xFFF3F4F8u);
        QCOMPARE(light.colors.surfaceContainerHigh.rgba(), 0xFFF3F4F8u);
        QCOMPARE(light.colors.outline.rgba(), 0xFFE6E7EEu);
        QCOMPARE(light.colors.outlineVariant.rgba(), 0xFFE6E7EEu);
        QCOMPARE(light.pageBackground.rgba(), 0xFFFAFAFBu);
        QCOMPARE(dark.colors.surface.rgba(), 0xFF14141Cu);
        QCOMPARE(dark.colors.surfaceContainer.rgba(), 0xFF1B1C28u);
        QCOMPARE(dark.colors.surfaceContainerHigh.rgba(), 0xFF1B1C28u);
        QCOMPARE(dark.colors.outline.rgba(), 0xFF252633u);
        QCOMPARE(dark.colors.outlineVariant.rgba(), 0xFF252633u);
        QCOMPARE(dark.pageBackground.rgba(), OmbrelColors::nightBackground);
        QCOMPARE(light.colors.primary.rgba(), 0xFF615690u);
        QCOMPARE(dark.colors.primary.rgba(), 0xFFCABEFFu);
    }

    void buildStyles()
    {
        for (const ThemeData& theme : {OmbrelTheme::light(), OmbrelTheme::dark()}) {
            QCOMPARE(theme.card.color, theme.colors.surface);
            QCOMPARE(theme.card.borderColor, theme.colors.outline);
            QCOMPARE(theme.input.fill, theme.colors.surfaceContainerHigh);
            QCOMPARE(theme.input.focusBorderColor, theme.colors.primary);
            QCOMPARE(theme.appBar.background, theme.pageBackground);
            QCOMPARE(theme.tooltip.text.color, QColor(Qt::white));
            QVERIFY(theme.tooltip.background.lightness() < 64);
            QCOMPARE(theme.text.bodyMedium.lineHeight, 1.55);
            QCOMPARE(theme.text.displayLarge.font.weight(), QFont::Bold);
            QCOMPARE(theme.text.displayLarge.font.letterSpacing(), -0.5);
            QCOMPARE(theme.text.headlineSmall.font.weight(), QFont::DemiBold);
            QCOMPARE(theme.text.titleLarge.color, theme.colors.onSurface);
            QCOMPARE(theme.text.titleLarge.font.family(), QStringLiteral("Inter"));
        }
        QCOMPARE(OmbrelTheme::dark().tooltip.background.rgba(), 0xFF1F2030u);
        QCOMPARE(OmbrelTheme::light().tooltip.background.rgba(), 0xFF1A1B22u);
    }

    void glowIsPrimaryAtThirtyFivePercent()
    {
        const ColorScheme scheme = ColorScheme::fromSeed(false);
        const QColor glow = OmbrelAccent::glowFor(scheme);
        QCOMPARE(glow.rgb(), scheme.primary.rgb());
        QCOMPARE(qRound(glow.alphaF() * 100), 35);
    }

    void easeInOutPassesTheMiddleAtHalfTime()
    {
        QCOMPARE(qRound(easeInOutCurve().valueForProgress(0.5) * 100), 50);
        QVERIFY(easeInOutCurve().valueForProgress(0.25) < 0.25);
    }

    void lookFollowsChoiceAndSystem_data()
    {
        QTest::addColumn<ThemeChoice>("choice");
        QTest::addColumn<bool>("darkWhileSystemLight");
        QTest::addColumn<bool>("darkWhileSystemDark");
        QTest::newRow("system") << ThemeChoice::system << false << true;
        QTest::newRow("light") << ThemeChoice::light << false << false;
        QTest::newRow("dark") << ThemeChoice::dark << true << true;
    }

    void lookFollowsChoiceAndSystem()
    {
        QFETCH(ThemeChoice, choice);
        QFETCH(bool, darkWhileSystemLight);
        QFETCH(bool, darkWhileSystemDark);
        SystemAppearance system;
        AppTheme theme(system, choice);
        QCOMPARE(theme.dark(), darkWhileSystemLight);
        setSystemDark(true);
        QCOMPARE(system.dark(), true);
        QCOMPARE(theme.dark(), darkWhileSystemDark);
        QTRY_COMPARE(theme.colors().surface, (darkWhileSystemDark ? OmbrelTheme::dark() : OmbrelTheme::light()).colors.surface);
    }

    void changeOfLookIsAnimated()
    {
        SystemAppearance system;
        AppTheme theme(system, ThemeChoice::light);
        QCOMPARE(theme.pageBackground(), OmbrelTheme::light().pageBackground);
        QSignalSpy changed(&theme, &AppTheme::changed);
        QElapsedTimer clock;
        clock.start();
        theme.setChoiceName(QStringLiteral("dark"));
        QVERIFY(theme.dark());
        QCOMPARE(theme.pageBackground(), OmbrelTheme::light().pageBackground);
        QTRY_COMPARE(theme.pageBackground(), OmbrelTheme::dark().pageBackground);
        QVERIFY(clock.elapsed() >= AppTheme::transitionMs * 9 / 10);
        QVERIFY(changed.size() > 2);
        theme.setChoiceName(QStringLiteral("sepia"));
        QCOMPARE(theme.choice(), ThemeChoice::dark);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
