#include "platform/sdl/render_raster.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

// The edge from p to q of a triangle wound clockwise as seen in a y-down space: positive inside.
// It is always worked out from the same end (the smaller point), so the two triangles sharing an
// edge get exactly opposite values and a pixel centre on it goes to one of them only.
struct Edge {
    SDL_FPoint o, d;  // origin and direction of the canonical orientation
    float sign;       // +1 when p -> q is the canonical orientation
    bool inclusive;   // a top or left edge keeps the pixels exactly on it

    Edge(SDL_FPoint p, SDL_FPoint q) {
        const bool forward = p.x < q.x || (p.x == q.x && p.y < q.y);
        o = forward ? p : q;
        const SDL_FPoint e = forward ? q : p;
        d = {e.x - o.x, e.y - o.y};
        sign = forward ? 1.0f : -1.0f;
        // Top edge: horizontal with the inside below; left edge: going up (inside to the right).
        inclusive = (p.y == q.y && q.x > p.x) || (q.y < p.y);
    }
    float At(float x, float y) const { return sign * (d.x * (y - o.y) - d.y * (x - o.x)); }
    bool Keeps(float x, float y) const {
        const float w = At(x, y);
        return !(w < 0) && !(w == 0 && !inclusive);  // as the pixel loop decides
    }
    // Narrows [lo, hi] on row `py` to the pixels this edge keeps. Along a row At() is monotonic
    // in x, also as rounded, so those pixels are one run: its end is found from an estimate and
    // checked with Keeps() itself, pixel by pixel, so no pixel is decided differently.
    void Narrow(float py, int& lo, int& hi) const {
        if (lo > hi) return;
        auto keeps = [&](int x) { return Keeps(static_cast<float>(x) + 0.5f, py); };
        const float slope = sign * d.y;  // At() falls along the row when positive
        if (slope == 0) {
            if (!keeps(lo)) hi = lo - 1;
            return;
        }
        // Where At() crosses zero, as a pixel index.
        const double root = static_cast<double>(o.x) +
                            static_cast<double>(d.x) * (py - o.y) / static_cast<double>(d.y) - 0.5;
        int c = static_cast<int>(std::clamp(std::floor(root), lo - 1.0, hi + 1.0));
        if (slope > 0) {
            // Kept pixels run from lo up to the last one kept.
            c = std::min(c, hi);
            if (c >= lo && !keeps(c))
                while (c >= lo && !keeps(c)) --c;
            else
                while (c < hi && keeps(c + 1)) ++c;
            hi = c;
        } else {
            // Kept pixels run from the first one kept up to hi.
            c = std::max(c, lo);
            if (c <= hi && !keeps(c))
                while (c <= hi && !keeps(c)) ++c;
            else
                while (c > lo && keeps(c - 1)) --c;
            lo = c;
        }
    }
};

}  // namespace

RgbaImage Rasterize(const std::vector<SDL_Vertex>& v, int width, int height) {
    RgbaImage out;
    out.width = std::max(width, 0);
    out.height = std::max(height, 0);
    const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // Premultiplied while compositing, so layers over clear pixels keep their colour.
    std::vector<float> acc(n * 4, 0.0f);
    for (size_t t = 0; t + 2 < v.size(); t += 3) {
        SDL_Vertex p0 = v[t], p1 = v[t + 1], p2 = v[t + 2];
        const float area = (p1.position.x - p0.position.x) * (p2.position.y - p0.position.y) -
                           (p1.position.y - p0.position.y) * (p2.position.x - p0.position.x);
        if (std::fabs(area) < 1e-8f) continue;
        if (area < 0) std::swap(p1, p2);
        const float inv = 1.0f / std::fabs(area);
        const Edge e0(p1.position, p2.position);  // weight of p0
        const Edge e1(p2.position, p0.position);  // weight of p1
        const Edge e2(p0.position, p1.position);  // weight of p2
        const float minX = std::min({p0.position.x, p1.position.x, p2.position.x});
        const float maxX = std::max({p0.position.x, p1.position.x, p2.position.x});
        const float minY = std::min({p0.position.y, p1.position.y, p2.position.y});
        const float maxY = std::max({p0.position.y, p1.position.y, p2.position.y});
        const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int x1 = std::min(out.width - 1, static_cast<int>(std::ceil(maxX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int y1 = std::min(out.height - 1, static_cast<int>(std::ceil(maxY)));
        const bool uniform = p0.color.r == p1.color.r && p0.color.r == p2.color.r &&
                             p0.color.g == p1.color.g && p0.color.g == p2.color.g &&
                             p0.color.b == p1.color.b && p0.color.b == p2.color.b &&
                             p0.color.a == p1.color.a && p0.color.a == p2.color.a;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            int lo = x0, hi = x1;
            e0.Narrow(py, lo, hi);
            e1.Narrow(py, lo, hi);
            e2.Narrow(py, lo, hi);
            for (int x = lo; x <= hi; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float w0 = e0.At(px, py), w1 = e1.At(px, py), w2 = e2.At(px, py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !e0.inclusive) || (w1 == 0 && !e1.inclusive) ||
                    (w2 == 0 && !e2.inclusive))
                    continue;
                float r, g, b, a;
                if (uniform) {
                    r = p0.color.r, g = p0.color.g, b = p0.color.b, a = p0.color.a;
                } else {
                    const float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
                    r = b0 * p0.color.r + b1 * p1.color.r + b2 * p2.color.r;
                    g = b0 * p0.color.g + b1 * p1.color.g + b2 * p2.color.g;
                    b = b0 * p0.color.b + b1 * p1.color.b + b2 * p2.color.b;
                    a = b0 * p0.color.a + b1 * p1.color.a + b2 * p2.color.a;
                }
                const float sa = a / 255.0f;
                float* d = &acc[(static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                                 static_cast<size_t>(x)) *
                                4];
                const float keep = 1 - sa;
                d[0] = r / 255.0f * sa + d[0] * keep;
                d[1] = g / 255.0f * sa + d[1] * keep;
                d[2] = b / 255.0f * sa + d[2] * keep;
                d[3] = sa + d[3] * keep;
            }
        }
    }
    out.pixels.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const float a = acc[i * 4 + 3];
        uint8_t* o = &out.pixels[i * 4];
        if (a <= 1e-6f) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        // Rounded half away from zero, as std::lround does, without its call per channel.
        auto u8 = [](float x) {
            const float v = std::clamp(x, 0.0f, 1.0f) * 255.0f;
            const int whole = static_cast<int>(v);
            return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f));
        };
        o[0] = u8(acc[i * 4] / a);
        o[1] = u8(acc[i * 4 + 1] / a);
        o[2] = u8(acc[i * 4 + 2] / a);
        o[3] = u8(a);
    }
    return out;
}

}  // namespace mb
