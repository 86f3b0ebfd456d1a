// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/glow_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The 8 × 8 Bayer matrix, as thresholds in (-0.5, 0.5).
constexpr std::array<int, 64> bayer = {
    0, 32, 8,  40, 2, 34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4, 36, 14, 46, 6, 38, 60, 28, 52, 20, 62, 30, 54, 22,
    3, 35, 11, 43, 1, 33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25, 15, 47, 7, 39, 13, 45, 5, 37, 63, 31, 55, 23, 61, 29, 53, 21,
};

constexpr std::array<float, 64> thresholds = [] {
    std::array<float, 64> result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = (float(bayer[i]) + 0.5f) / 64.0f - 0.5f;
    return result;
}();

float threshold(int x, int y) { return thresholds[size_t((y & 7) * 8 + (x & 7))]; }

// A glow in the terms the inner loop needs: floats, the inverse radius, and the colour as 0–255.
struct PreparedGlow {
    float centreX, centreY, inverseRadius, alpha;
    std::array<float, 3> color;
};

std::vector<PreparedGlow> prepared(const QList<RadialGlow>& glows)
{
    std::vector<PreparedGlow> result;
    for (const RadialGlow& glow : glows) {
        if (glow.radius > 0)
            result.push_back({float(glow.centre.x()),
                              float(glow.centre.y()),
                              float(1.0 / glow.radius),
                              float(glow.color.alphaF()),
                              {float(glow.color.red()), float(glow.color.green()), float(glow.color.blue())}});
    }
    return result;
}

int quantised(float value, float dither) { return int(std::clamp(value + dither, 0.0f, 255.0f) + 0.5f); }

using Rgb = std::array<float, 3>;

// The exact mix at one pixel's centre; rowDistance holds each glow's squared vertical distance.
Rgb mixAt(float x, const Rgb& base, const std::vector<PreparedGlow>& glows, const std::vector<float>& rowDistance)
{
    Rgb mix = base;
    for (size_t g = 0; g < glows.size(); ++g) {
        const PreparedGlow& glow = glows[g];
        const float dx = x + 0.5f - glow.centreX;
        const float reach = std::max(0.0f, 1.0f - std::sqrt(dx * dx + rowDistance[g]) * glow.inverseRadius);
        const float alpha = glow.alpha * reach;
        for (int c = 0; c < 3; ++c)
            mix[c] += (glow.color[c] - mix[c]) * alpha;
    }
    return mix;
}

// Glows change by far less than a step over a few pixels, so the exact mix is made every `span`
// pixels of a row and followed linearly between them; the dithering works on every pixel.
constexpr int span = 4;

} // namespace

// A window's worth of pixels is drawn at every resize, so the work per pixel is kept to a few float
// operations: the vertical distances are made once a row and the exact mix once a span.
QImage renderGlows(QSize size, const QColor& base, const QList<RadialGlow>& glows)
{
    const std::vector<PreparedGlow> laid = prepared(glows);
    const Rgb baseColor{float(base.red()), float(base.green()), float(base.blue())};
    std::vector<float> rowDistance(laid.size());
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (size_t g = 0; g < laid.size(); ++g) {
            const float dy = float(y) + 0.5f - laid[g].centreY;
            rowDistance[g] = dy * dy;
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        Rgb next = mixAt(0, baseColor, laid, rowDistance);
        for (int x0 = 0; x0 < size.width(); x0 += span) {
            const Rgb from = next;
            next = mixAt(float(x0 + span), baseColor, laid, rowDistance);
            for (int x = x0; x < std::min(x0 + span, size.width()); ++x) {
                const float t = float(x - x0) / span;
                const float dither = threshold(x, y);
                line[x] = qRgb(quantised(from[0] + (next[0] - from[0]) * t, dither),
                               quantised(from[1] + (next[1] - from[1]) * t, dither),
                               quantised(from[2] + (next[2] - from[2]) * t, dither));
            }
        }
    }
    return image;
}
