#include "platform/sdl/render_shapes.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

struct ClipVertex {
    Vec2 p;
    float r, g, b, a;
};

ClipVertex Mix(const ClipVertex& x, const ClipVertex& y, float t) {
    return {x.p + (y.p - x.p) * t, Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t),
            Lerp(x.a, y.a, t)};
}

// Sutherland-Hodgman against one half-plane; `out` receives the kept polygon.
void ClipAgainst(const std::vector<ClipVertex>& in, const HalfPlane& h,
                 std::vector<ClipVertex>& out) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& cur = in[i];
        const ClipVertex& nxt = in[(i + 1) % n];
        const float dc = h.Eval(cur.p), dn = h.Eval(nxt.p);
        if (dc >= 0) out.push_back(cur);
        if ((dc >= 0) != (dn >= 0)) out.push_back(Mix(cur, nxt, dc / (dc - dn)));
    }
}

float SignedArea(std::span<const Vec2> pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

Vec2 Normalize(Vec2 v) {
    const float l = v.Length();
    return l > 1e-6f ? v * (1.0f / l) : Vec2{};
}

}  // namespace

SDL_Color ToSdlColor(Color c) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

int ShapeBatch::Segments(float radius, float degrees) {
    const float span = std::fabs(degrees) / 360.0f;
    const int n = static_cast<int>(std::ceil(2 * PI * std::max(radius, 0.0f) / 6.0f * span));
    const int least = std::max(3, static_cast<int>(std::ceil(span * 12)));
    return std::clamp(n, least, 96);
}

void ShapeBatch::SetRotation(Vec2 pivot, float degrees) {
    rotating_ = degrees != 0;
    pivot_ = pivot;
    cos_ = std::cos(degrees * DEG2RAD);
    sin_ = std::sin(degrees * DEG2RAD);
}

void ShapeBatch::Flush(SDL_Renderer* renderer) {
    if (vertices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    vertices_.clear();
}

void ShapeBatch::Emit(Vec2 p, SDL_Color c) {
    if (rotating_) {
        // Counter-clockwise as seen, in a y-down space.
        const Vec2 d = p - pivot_;
        p = {pivot_.x + d.x * cos_ + d.y * sin_, pivot_.y - d.x * sin_ + d.y * cos_};
    }
    vertices_.push_back({{p.x, p.y}, c, {0, 0}});
}

void ShapeBatch::EmitClipped(const Vec2* p, const SDL_Color* c) {
    if (clip_.empty()) {
        for (int i = 0; i < 3; ++i) Emit(p[i], c[i]);
        return;
    }
    std::vector<ClipVertex> poly, tmp;
    for (const ClipRegion& region : clip_) {
        poly.clear();
        for (int i = 0; i < 3; ++i)
            poly.push_back({p[i], static_cast<float>(c[i].r), static_cast<float>(c[i].g),
                            static_cast<float>(c[i].b), static_cast<float>(c[i].a)});
        for (int k = 0; k < region.count && poly.size() >= 3; ++k) {
            ClipAgainst(poly, region.planes[k], tmp);
            poly.swap(tmp);
        }
        auto colour = [](const ClipVertex& v) {
            auto b = [](float x) {
                return static_cast<Uint8>(std::clamp(std::lround(x), 0L, 255L));
            };
            return SDL_Color{b(v.r), b(v.g), b(v.b), b(v.a)};
        };
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            Emit(poly[0].p, colour(poly[0]));
            Emit(poly[i].p, colour(poly[i]));
            Emit(poly[i + 1].p, colour(poly[i + 1]));
        }
    }
}

void ShapeBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    auto tinted = [this](Color x) {
        return ToSdlColor({x.r * tint_.r, x.g * tint_.g, x.b * tint_.b, x.a * tint_.a});
    };
    const Vec2 p[3] = {a, b, c};
    const SDL_Color col[3] = {tinted(ca), tinted(cb), tinted(cc)};
    if (col[0].a == 0 && col[1].a == 0 && col[2].a == 0) return;
    EmitClipped(p, col);
}

void ShapeBatch::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void ShapeBatch::Feathered(std::span<const Vec2> ring, Color color) {
    const size_t n = ring.size();
    if (n < 3) return;
    float extent = 0;
    for (const Vec2& p : ring) extent = std::max(extent, (p - ring[0]).Length());
    if (!feather_ || extent < 3 * FEATHER) {
        for (size_t i = 1; i + 1 < n; ++i) Triangle(ring[0], ring[i], ring[i + 1], color);
        return;
    }
    // Outward offsets per vertex from the neighbouring edge normals (mitred, capped).
    const float orient = SignedArea(ring) >= 0 ? 1.0f : -1.0f;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = ring[(i + n - 1) % n], cur = ring[i], next = ring[(i + 1) % n];
        const Vec2 e0 = Normalize(cur - prev), e1 = Normalize(next - cur);
        // In a y-down space a positive area runs clockwise as seen; the outward side flips with it.
        const Vec2 n0 = Vec2{e0.y, -e0.x} * orient, n1 = Vec2{e1.y, -e1.x} * orient;
        Vec2 m = Normalize(n0 + n1);
        const float cosHalf = m.x * n1.x + m.y * n1.y;
        const float len = std::min(0.5f * FEATHER / std::max(cosHalf, 0.3f), 1.5f * FEATHER);
        scratch_[i] = m * len;
    }
    Color clear = color;
    clear.a = 0;
    for (size_t i = 1; i + 1 < n; ++i)
        Triangle(ring[0] - scratch_[0], ring[i] - scratch_[i], ring[i + 1] - scratch_[i + 1],
                 color);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vec2 ai = ring[i] - scratch_[i], aj = ring[j] - scratch_[j];
        const Vec2 bi = ring[i] + scratch_[i], bj = ring[j] + scratch_[j];
        Triangle(ai, bi, bj, color, clear, clear);
        Triangle(ai, bj, aj, color, clear, color);
    }
}

void ShapeBatch::ConvexPolygon(std::span<const Vec2> points, Color color) {
    // Feathered() uses scratch_; keep the points apart from it. Repeated points (where two
    // rounded corners meet) would give a zero-length edge with no outward side: drop them.
    std::vector<Vec2> ring;
    ring.reserve(points.size());
    for (const Vec2& p : points)
        if (ring.empty() || (p - ring.back()).Length() > 1e-3f) ring.push_back(p);
    while (ring.size() > 1 && (ring.front() - ring.back()).Length() <= 1e-3f) ring.pop_back();
    Feathered(ring, color);
}

void ShapeBatch::StarPolygon(Vec2 centre, std::span<const Vec2> points, Color color) {
    const size_t n = points.size();
    if (n < 3) return;
    Color clear = color;
    clear.a = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (!feather_) {
            Triangle(centre, points[i], points[j], color);
            continue;
        }
        const Vec2 oi = Normalize(points[i] - centre) * (0.5f * FEATHER);
        const Vec2 oj = Normalize(points[j] - centre) * (0.5f * FEATHER);
        Triangle(centre, points[i] - oi, points[j] - oj, color);
        Triangle(points[i] - oi, points[i] + oi, points[j] + oj, color, clear, clear);
        Triangle(points[i] - oi, points[j] + oj, points[j] - oj, color, clear, color);
    }
}

void ShapeBatch::FillRect(Rect r, Color color) {
    const Vec2 pts[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Upright rects are exact as they are; only turned ones need a soft rim.
    if (!feather_ || !rotating_) {
        Quad(pts[0], pts[1], pts[2], pts[3], color);
        return;
    }
    ConvexPolygon(pts, color);
}

void ShapeBatch::RoundedRect(Rect r, float radius, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.75f) {
        FillRect(r, color);
        return;
    }
    const int seg = std::max(2, Segments(radius, 90));
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(4 * (seg + 1)));
    // Corner centres clockwise as seen from the top-left; each corner sweeps 90 degrees.
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c) {
        const float start = -90.0f + 90.0f * static_cast<float>(c);
        for (int i = 0; i <= seg; ++i) {
            const float a =
                (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * DEG2RAD;
            pts.push_back(
                {centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    ConvexPolygon(pts, color);
}

void ShapeBatch::Ellipse(Vec2 centre, Vec2 radii, Color color) {
    const int seg = Segments(std::max(radii.x, radii.y));
    std::vector<Vec2> pts(static_cast<size_t>(seg));
    for (int i = 0; i < seg; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(seg);
        pts[static_cast<size_t>(i)] = {centre.x + std::cos(a) * radii.x,
                                       centre.y + std::sin(a) * radii.y};
    }
    Feathered(pts, color);
}

void ShapeBatch::Arc(Vec2 centre, float inner, float outer, float a0, float a1, Color color) {
    if (outer <= 0 || a1 == a0) return;
    inner = std::clamp(inner, 0.0f, outer);
    const int seg = Segments(outer, a1 - a0);
    const bool soft = feather_ && outer - inner > FEATHER;
    const float h = soft ? 0.5f * FEATHER : 0;
    Color clear = color;
    clear.a = 0;
    auto at = [&](float radius, int i) {
        // Counter-clockwise as seen: y grows downwards, so the sine is negated.
        const float a =
            (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(seg)) * DEG2RAD;
        return Vec2{centre.x + std::cos(a) * radius, centre.y - std::sin(a) * radius};
    };
    for (int i = 0; i < seg; ++i) {
        const Vec2 o0 = at(outer - h, i), o1 = at(outer - h, i + 1);
        if (inner <= 0) {
            Triangle(centre, o0, o1, color);
        } else {
            const Vec2 i0 = at(inner + h, i), i1 = at(inner + h, i + 1);
            Quad(i0, o0, o1, i1, color);
            if (soft) {
                const Vec2 f0 = at(inner - h, i), f1 = at(inner - h, i + 1);
                Triangle(i0, f0, f1, color, clear, clear);
                Triangle(i0, f1, i1, color, clear, color);
            }
        }
        if (soft) {
            const Vec2 f0 = at(outer + h, i), f1 = at(outer + h, i + 1);
            Triangle(o0, f0, f1, color, clear, clear);
            Triangle(o0, f1, o1, color, clear, color);
        }
    }
}

void ShapeBatch::Line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = Normalize(b - a);
    const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f);
    const Vec2 pts[4] = {a + n, b + n, b - n, a - n};
    ConvexPolygon(pts, color);
}

void ShapeBatch::SoftEllipse(Vec2 centre, Vec2 radii, float core, Color color) {
    const int seg = Segments(std::max(radii.x, radii.y));
    Color clear = color;
    clear.a = 0;
    core = Clamp01(core);
    auto at = [&](float k, int i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(seg);
        return Vec2{centre.x + std::cos(a) * radii.x * k, centre.y + std::sin(a) * radii.y * k};
    };
    for (int i = 0; i < seg; ++i) {
        const Vec2 c0 = at(core, i), c1 = at(core, i + 1);
        const Vec2 r0 = at(1, i), r1 = at(1, i + 1);
        Triangle(centre, c0, c1, color);
        Triangle(c0, r0, r1, color, clear, clear);
        Triangle(c0, r1, c1, color, clear, color);
    }
}

}  // namespace mb
