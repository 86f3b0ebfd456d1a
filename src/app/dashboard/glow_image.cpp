#include "dashboard/glow_image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The 8 × 8 Bayer matrix, as thresholds in (-0.5, 0.5).
constexpr std::array<int, 64> bayer = {
    0, 32, 8,  40, 2, 34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4, 36, 14, 46, 6, 38, 60, 28, 52, 20, 62, 30, 54, 22,
    3, 35, 11, 43, 1, 33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25, 15, 47, 7, 39, 13, 45, 5, 37, 63, 31, 55, 23, 61, 29, 53, 21,
};

float threshold(int x, int y) { return (float(bayer[(y & 7) * 8 + (x & 7)]) + 0.5f) / 64.0f - 0.5f; }

struct Mix {
    float red, green, blue;

    void over(const QColor& color, float alpha)
    {
        red += (float(color.red()) - red) * alpha;
        green += (float(color.green()) - green) * alpha;
        blue += (float(color.blue()) - blue) * alpha;
    }
};

int quantised(float value, float dither) { return std::clamp(int(std::lround(value + dither)), 0, 255); }

} // namespace

QImage renderGlows(QSize size, const QColor& base, const QList<RadialGlow>& glows)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            Mix mix{float(base.red()), float(base.green()), float(base.blue())};
            for (const RadialGlow& glow : glows) {
                if (glow.radius <= 0)
                    continue;
                const qreal distance = std::hypot(x + 0.5 - glow.centre.x(), y + 0.5 - glow.centre.y());
                const qreal reach = std::max(0.0, 1.0 - distance / glow.radius);
                mix.over(glow.color, float(glow.color.alphaF() * reach));
            }
            const float dither = threshold(x, y);
            line[x] = qRgb(quantised(mix.red, dither), quantised(mix.green, dither), quantised(mix.blue, dither));
        }
    }
    return image;
}
