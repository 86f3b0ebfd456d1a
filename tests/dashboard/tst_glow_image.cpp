// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/glow_image.h"

#include <QTest>

#include <cmath>

// The dashboard's glows: faint and wide, so one 8-bit step spans many pixels. Dithered, the picture
// follows the exact gradient on average over every 8 × 8 block; rounded, whole bands sit up to half
// a step off, which the eye sees as rings.
class TestGlowImage : public QObject {
    Q_OBJECT

private slots:
    void blocksFollowTheExactGradient_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("glow");
        QTest::newRow("light, primary at 8 %") << QColor(0xFA, 0xFA, 0xFB) << QColor::fromRgbF(0.4, 0.3, 0.9, 0.08);
        QTest::newRow("dark, primary at 16 %") << QColor(0x0B, 0x0B, 0x12) << QColor::fromRgbF(0.8, 0.7, 1.0, 0.16);
    }

    void blocksFollowTheExactGradient()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, glow);
        const QSize size(512, 64);
        const RadialGlow radial{QPointF(0, 32), 512, glow};
        const QImage image = renderGlows(size, base, {radial});

        double worstBlock = 0;
        for (int blockX = 0; blockX < size.width(); blockX += 8) {
            for (int blockY = 0; blockY < size.height(); blockY += 8) {
                double drawn = 0;
                double exact = 0;
                for (int y = blockY; y < blockY + 8; ++y) {
                    for (int x = blockX; x < blockX + 8; ++x) {
                        const double reach = std::max(0.0, 1.0 - std::hypot(x + 0.5, y + 0.5 - 32) / 512);
                        const double alpha = glow.alphaF() * reach;
                        const double value = base.blue() + (glow.blue() - base.blue()) * alpha;
                        const int pixel = qBlue(image.pixel(x, y));
                        QVERIFY2(std::abs(pixel - value) < 1.0, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                        drawn += pixel;
                        exact += value;
                    }
                }
                worstBlock = std::max(worstBlock, std::abs(drawn - exact) / 64);
            }
        }
        QVERIFY2(worstBlock < 0.2, qPrintable(QString::number(worstBlock)));
    }

    void withoutGlowsThePageIsItsBaseColour()
    {
        const QImage image = renderGlows(QSize(16, 16), QColor(0x0B, 0x0B, 0x12), {});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(image.pixel(x, y), qRgb(0x0B, 0x0B, 0x12));
    }
};

QTEST_GUILESS_MAIN(TestGlowImage)
#include "tst_glow_image.moc"
