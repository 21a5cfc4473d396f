#include "platform/sdl/sprites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace mb {

namespace {

// --- Drawing in a unit square (0..1, y down) ---

constexpr Color WHITE{1, 1, 1, 1};
constexpr float O = 0.045f;  // outline width, in icon units

constexpr Color Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            a};
}

class Pen {
  public:
    Pen(ShapeBatch& b, Rect square) : b_(b), o_{square.x, square.y}, s_(square.width) {}

    Vec2 P(Vec2 u) const { return {o_.x + u.x * s_, o_.y + u.y * s_}; }
    // The same square moved by `d` icon units (a drop shadow).
    Pen Shifted(Vec2 d) const { return Pen(b_, {o_.x + d.x * s_, o_.y + d.y * s_, s_, s_}); }
    float L(float v) const { return v * s_; }

    void Circle(Vec2 c, float r, Color col) { b_.Circle(P(c), L(r), col); }
    void Ellipse(Vec2 c, Vec2 r, Color col) { b_.Ellipse(P(c), {L(r.x), L(r.y)}, col); }
    void Round(float x, float y, float w, float h, float r, Color col, float grow = 0) {
        b_.RoundedRect({P({x - grow, y - grow}).x, P({x - grow, y - grow}).y, L(w + 2 * grow),
                        L(h + 2 * grow)},
                       L(r + grow), col);
    }
    void Poly(std::initializer_list<Vec2> pts, Color col) {
        std::vector<Vec2> p;
        for (Vec2 u : pts) p.push_back(P(u));
        b_.ConvexPolygon(p, col);
    }
    void Poly(const std::vector<Vec2>& pts, Color col) {
        std::vector<Vec2> p;
        for (Vec2 u : pts) p.push_back(P(u));
        b_.ConvexPolygon(p, col);
    }
    void Line(Vec2 a, Vec2 b, float w, Color col, float grow = 0) {
        const Vec2 d = b - a;
        const float len = d.Length();
        const Vec2 e = len > 0 ? d * (grow / len) : Vec2{};
        b_.Line(P(a - e), P(b + e), L(w + 2 * grow), col);
    }
    void Arc(Vec2 c, float r0, float r1, float a0, float a1, Color col) {
        b_.Arc(P(c), L(r0), L(r1), a0, a1, col);
    }
    void Star(Vec2 c, float outer, float inner, int points, Color col) {
        std::vector<Vec2> p;
        for (int i = 0; i < points * 2; ++i) {
            const float a =
                (-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * DEG2RAD;
            const float r = (i % 2 == 0) ? outer : inner;
            p.push_back(P({c.x + std::cos(a) * r, c.y + std::sin(a) * r}));
        }
        b_.StarPolygon(P(c), p, col);
    }
    // A circle drawn out to a point (a drop, a carrot, half a heart): the arc away from the tip
    // and the two tangents to it.
    void Drop(Vec2 c, float r, Vec2 tip, Color col) {
        const Vec2 d = tip - c;
        const float dist = d.Length();
        if (dist <= r) {
            Circle(c, r, col);
            return;
        }
        const float towards = std::atan2(d.y, d.x);
        const float spread = std::acos(r / dist);
        const int n = 28;
        std::vector<Vec2> p;
        for (int i = 0; i <= n; ++i) {
            const float a = towards + spread + (2 * PI - 2 * spread) * static_cast<float>(i) / n;
            p.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
        }
        p.push_back(tip);
        Poly(p, col);
    }
    // What is left of the first circle once the second is cut out of it.
    void Crescent(Vec2 c1, float r1, Vec2 c2, float r2, Color col) {
        const Vec2 d = c2 - c1;
        const float dist = d.Length();
        if (dist <= std::fabs(r1 - r2) || dist >= r1 + r2) return;
        const float a = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
        const float h = std::sqrt(std::max(r1 * r1 - a * a, 0.0f));
        const Vec2 u = d * (1 / dist), perp{-u.y, u.x};
        const Vec2 base = c1 + u * a;
        const Vec2 i1 = base + perp * h, i2 = base - perp * h;
        auto angle = [](Vec2 c, Vec2 p) { return std::atan2(p.y - c.y, p.x - c.x); };
        // The outer arc runs the long way round, away from the cut; the inner one inside circle 1.
        float o0 = angle(c1, i1), o1 = angle(c1, i2);
        float mid = std::atan2(-u.y, -u.x);
        auto span = [](float from, float to, float through) {
            float ccw = to - from;
            while (ccw < 0) ccw += 2 * PI;
            float t = through - from;
            while (t < 0) t += 2 * PI;
            return t <= ccw ? ccw : ccw - 2 * PI;
        };
        const float outerSpan = span(o0, o1, mid);
        const float n0 = angle(c2, i1), n1 = angle(c2, i2);
        const float innerSpan = span(n0, n1, std::atan2(-u.y, -u.x));
        const int n = 32;
        for (int i = 0; i < n; ++i) {
            const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
            auto op = [&](float t) {
                const float ang = o0 + outerSpan * t;
                return P({c1.x + std::cos(ang) * r1, c1.y + std::sin(ang) * r1});
            };
            auto ip = [&](float t) {
                const float ang = n0 + innerSpan * t;
                return P({c2.x + std::cos(ang) * r2, c2.y + std::sin(ang) * r2});
            };
            b_.Quad(op(t0), op(t1), ip(t1), ip(t0), col);
        }
    }
    // A ring of (angle in degrees, radius) points joined to a circle of `hole` radius.
    void Holed(Vec2 c, const std::vector<Vec2>& angleRadius, float hole, Color col) {
        const size_t n = angleRadius.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = angleRadius[i], b = angleRadius[(i + 1) % n];
            auto at = [&](float deg, float r) {
                return P({c.x + std::cos(deg * DEG2RAD) * r, c.y + std::sin(deg * DEG2RAD) * r});
            };
            b_.Quad(at(a.x, hole), at(a.x, a.y), at(b.x, b.y), at(b.x, hole), col);
        }
    }

  private:
    ShapeBatch& b_;
    Vec2 o_;
    float s_;
};

// --- Icons ---

void Coin(Pen& p) {
    p.Circle({0.5f, 0.5f}, 0.42f + O, Hex(0xB0701A));
    p.Circle({0.5f, 0.5f}, 0.42f, Hex(0xF2B233));
    p.Circle({0.5f, 0.5f}, 0.31f, Hex(0xFFD54F));
    p.Star({0.5f, 0.52f}, 0.17f, 0.075f, 5, Hex(0xEAA21C));
    p.Ellipse({0.37f, 0.3f}, {0.08f, 0.045f}, Hex(0xFFFFFF, 0.7f));
}

void Water(Pen& p) {
    p.Drop({0.5f, 0.6f}, 0.3f + O, {0.5f, 0.09f - O * 1.6f}, Hex(0x1766B0));
    p.Drop({0.5f, 0.6f}, 0.3f, {0.5f, 0.09f}, Hex(0x45AEF5));
    p.Drop({0.5f, 0.66f}, 0.19f, {0.5f, 0.36f}, Hex(0x74C7FA));
    p.Ellipse({0.39f, 0.6f}, {0.055f, 0.1f}, Hex(0xFFFFFF, 0.8f));
}

void Food(Pen& p) {
    const Color outline = Hex(0x7A4318);
    // A bowl of fresh grass.
    p.Ellipse({0.5f, 0.46f}, {0.32f + O, 0.2f + O}, Hex(0x3F8A2A));
    p.Ellipse({0.5f, 0.46f}, {0.32f, 0.2f}, Hex(0x7BCB50));
    const Color blade = Hex(0x55A834);
    p.Poly({{0.3f, 0.44f}, {0.22f, 0.14f}, {0.41f, 0.4f}}, blade);
    p.Poly({{0.46f, 0.38f}, {0.52f, 0.06f}, {0.58f, 0.38f}}, blade);
    p.Poly({{0.62f, 0.4f}, {0.8f, 0.16f}, {0.71f, 0.45f}}, blade);
    std::vector<Vec2> bowl, bowlOutline;
    for (int i = 0; i <= 20; ++i) {
        const float a = PI * static_cast<float>(i) / 20;
        bowl.push_back({0.5f + std::cos(a) * 0.4f, 0.55f + std::sin(a) * 0.34f});
        bowlOutline.push_back({0.5f + std::cos(a) * (0.4f + O), 0.55f + std::sin(a) * (0.34f + O)});
    }
    p.Poly(bowlOutline, outline);
    p.Round(0.06f, 0.48f, 0.88f, 0.12f, 0.06f, outline, O);
    p.Poly(bowl, Hex(0xE0893F));
    p.Round(0.06f, 0.48f, 0.88f, 0.12f, 0.06f, Hex(0xF5AE66));
    p.Ellipse({0.34f, 0.72f}, {0.08f, 0.035f}, Hex(0xFFFFFF, 0.35f));
}

void Moon(Pen& p) {
    p.Crescent({0.46f, 0.52f}, 0.38f + O, {0.66f, 0.38f}, 0.3f - O * 0.5f, Hex(0xC08F12));
    p.Crescent({0.46f, 0.52f}, 0.38f, {0.66f, 0.38f}, 0.3f, Hex(0xFFDA5C));
    p.Star({0.8f, 0.72f}, 0.1f, 0.045f, 4, Hex(0xFFE98A));
    p.Star({0.72f, 0.14f}, 0.07f, 0.03f, 4, Hex(0xFFE98A));
}

void Milk(Pen& p) {
    const Color outline = Hex(0x5A7A99);
    p.Round(0.37f, 0.14f, 0.26f, 0.28f, 0.05f, outline, O);
    p.Round(0.24f, 0.34f, 0.52f, 0.58f, 0.13f, outline, O);
    p.Round(0.37f, 0.14f, 0.26f, 0.28f, 0.05f, WHITE);
    p.Round(0.24f, 0.34f, 0.52f, 0.58f, 0.13f, WHITE);
    p.Round(0.24f, 0.56f, 0.52f, 0.2f, 0, Hex(0x5AA9F0));
    p.Drop({0.5f, 0.69f}, 0.05f, {0.5f, 0.58f}, WHITE);
    p.Round(0.34f, 0.06f, 0.32f, 0.12f, 0.04f, outline, O * 0.6f);
    p.Round(0.34f, 0.06f, 0.32f, 0.12f, 0.04f, Hex(0x3D8BFD));
    p.Round(0.31f, 0.4f, 0.07f, 0.14f, 0.035f, Hex(0xDDEBF7));
}

void StarIcon(Pen& p) {
    p.Star({0.5f, 0.53f}, 0.44f + O * 1.7f, 0.19f + O, 5, Hex(0xC98512));
    p.Star({0.5f, 0.53f}, 0.44f, 0.19f, 5, Hex(0xFFC62E));
    p.Star({0.5f, 0.53f}, 0.26f, 0.115f, 5, Hex(0xFFDD6E));
}

void Video(Pen& p) {
    p.Round(0.06f, 0.18f, 0.88f, 0.64f, 0.16f, Hex(0xA3223A), O);
    p.Round(0.06f, 0.18f, 0.88f, 0.64f, 0.16f, Hex(0xF0506E));
    p.Round(0.12f, 0.22f, 0.76f, 0.2f, 0.1f, Hex(0xFFFFFF, 0.16f));
    p.Poly({{0.41f, 0.33f}, {0.69f, 0.5f}, {0.41f, 0.67f}}, WHITE);
}

void Egg(Pen& p) {
    auto shape = [](float grow) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 40; ++i) {
            const float a = 2 * PI * static_cast<float>(i) / 40;
            const float s = std::sin(a), c = std::cos(a);
            const float rx = (0.32f + grow) * (s < 0 ? 1 + 0.14f * s : 1);
            const float ry = s < 0 ? 0.42f + grow : 0.31f + grow;
            pts.push_back({0.5f + c * rx, 0.57f + s * ry});
        }
        return pts;
    };
    p.Poly(shape(O), Hex(0xC29A5E));
    p.Poly(shape(0), Hex(0xFFF3D9));
    p.Circle({0.62f, 0.7f}, 0.035f, Hex(0xE6CC9C));
    p.Circle({0.68f, 0.52f}, 0.025f, Hex(0xE6CC9C));
    p.Circle({0.55f, 0.8f}, 0.025f, Hex(0xE6CC9C));
    p.Ellipse({0.39f, 0.42f}, {0.06f, 0.1f}, Hex(0xFFFFFF, 0.9f));
}

// A white hen sitting, seen from the side: tail up at the left, head, comb and beak at the right.
void Chicken(Pen& p) {
    const Color outline = Hex(0x9A8F86);
    p.Poly({{0.16f, 0.62f}, {0.08f, 0.3f}, {0.3f, 0.46f}}, outline);
    p.Poly({{0.18f, 0.6f}, {0.12f, 0.36f}, {0.3f, 0.48f}}, WHITE);
    p.Ellipse({0.46f, 0.64f}, {0.3f + O, 0.22f + O}, outline);
    p.Ellipse({0.46f, 0.64f}, {0.3f, 0.22f}, WHITE);
    p.Ellipse({0.44f, 0.64f}, {0.16f, 0.09f}, Hex(0xE8E2DA));
    p.Circle({0.68f, 0.36f}, 0.14f + O, outline);
    p.Circle({0.68f, 0.36f}, 0.14f, WHITE);
    p.Circle({0.62f, 0.2f}, 0.05f, Hex(0xE53935));
    p.Circle({0.7f, 0.19f}, 0.055f, Hex(0xE53935));
    p.Circle({0.77f, 0.23f}, 0.045f, Hex(0xE53935));
    p.Poly({{0.8f, 0.33f}, {0.94f, 0.38f}, {0.8f, 0.43f}}, Hex(0xF5A623));
    p.Ellipse({0.79f, 0.5f}, {0.03f, 0.05f}, Hex(0xE53935));
    p.Circle({0.72f, 0.33f}, 0.025f, Hex(0x2B2B2B));
    p.Ellipse({0.3f, 0.86f}, {0.34f, 0.05f}, Hex(0xC8A25A));
}

void Vegetables(Pen& p) {
    const Color leaf = Hex(0x4CAF50), leafOutline = Hex(0x2E7030);
    const Vec2 top{0.6f, 0.34f}, tip{0.16f, 0.88f};
    const Vec2 leaves[3][2] = {{{0.64f, 0.3f}, {0.77f, 0.15f}},
                               {{0.67f, 0.33f}, {0.86f, 0.25f}},
                               {{0.62f, 0.28f}, {0.6f, 0.14f}}};
    for (auto& l : leaves) p.Line(l[0], l[1], 0.09f, leafOutline, O);
    for (auto& l : leaves) p.Line(l[0], l[1], 0.09f, leaf);
    p.Drop(top, 0.17f + O, tip + Vec2{-O, O}, Hex(0xB0500C));
    p.Drop(top, 0.17f, tip, Hex(0xFF8A26));
    const Color ridge = Hex(0xD96A10);
    p.Line({0.42f, 0.48f}, {0.52f, 0.58f}, 0.035f, ridge);
    p.Line({0.33f, 0.62f}, {0.41f, 0.7f}, 0.035f, ridge);
    p.Line({0.52f, 0.38f}, {0.6f, 0.46f}, 0.035f, ridge);
    p.Ellipse({0.52f, 0.3f}, {0.05f, 0.03f}, Hex(0xFFFFFF, 0.45f));
}

void Heart(Pen& p) {
    const Vec2 tip{0.5f, 0.88f};
    const Color outline = Hex(0xB3223F);
    p.Drop({0.31f, 0.38f}, 0.21f + O, tip + Vec2{0, O * 1.6f}, outline);
    p.Drop({0.69f, 0.38f}, 0.21f + O, tip + Vec2{0, O * 1.6f}, outline);
    p.Drop({0.31f, 0.38f}, 0.21f, tip, Hex(0xFF4D6D));
    p.Drop({0.69f, 0.38f}, 0.21f, tip, Hex(0xFF4D6D));
    p.Ellipse({0.3f, 0.32f}, {0.08f, 0.05f}, Hex(0xFFFFFF, 0.7f));
}

void Sleep(Pen& p) {
    struct Z {
        float x, y, size;
    };
    const Z zs[3] = {{0.08f, 0.5f, 0.4f}, {0.52f, 0.25f, 0.26f}, {0.78f, 0.06f, 0.15f}};
    for (int pass = 0; pass < 2; ++pass)
        for (const Z& z : zs) {
            const float w = z.size * 0.2f, g = pass == 0 ? O * 0.8f : 0;
            const Color c = pass == 0 ? Hex(0x343F9E) : Hex(0x7C8CF0);
            const float x0 = z.x, x1 = z.x + z.size, y0 = z.y + w / 2, y1 = z.y + z.size - w / 2;
            p.Line({x0, y0}, {x1, y0}, w, c, g);
            p.Line({x1 - w * 0.3f, y0 + w * 0.3f}, {x0 + w * 0.3f, y1 - w * 0.3f}, w, c, g);
            p.Line({x0, y1}, {x1, y1}, w, c, g);
        }
}

void Shop(Pen& p) {
    const Color outline = Hex(0x7A4A22);
    p.Round(0.14f, 0.4f, 0.72f, 0.52f, 0.04f, outline, O);
    p.Round(0.14f, 0.4f, 0.72f, 0.52f, 0.04f, Hex(0xFFE2B0));
    p.Round(0.42f, 0.6f, 0.16f, 0.32f, 0.03f, Hex(0xA8693A));
    p.Circle({0.545f, 0.77f}, 0.015f, Hex(0xFFE2B0));
    p.Round(0.2f, 0.56f, 0.15f, 0.14f, 0.02f, Hex(0x8ED3FF));
    p.Round(0.65f, 0.56f, 0.15f, 0.14f, 0.02f, Hex(0x8ED3FF));
    // Striped awning with a scalloped edge.
    const int stripes = 5;
    const float x0 = 0.07f, w = 0.86f / stripes, y0 = 0.18f, h = 0.2f;
    p.Round(x0, y0, 0.86f, h, 0.03f, outline, O);
    for (int i = 0; i < stripes; ++i)
        p.Circle({x0 + w * (static_cast<float>(i) + 0.5f), y0 + h}, w / 2 + O, outline);
    for (int i = 0; i < stripes; ++i) {
        const Color c = i % 2 == 0 ? Hex(0xF0505A) : WHITE;
        const float x = x0 + w * static_cast<float>(i);
        p.Round(x, y0, w, h, i == 0 || i == stripes - 1 ? 0.03f : 0, c);
        p.Circle({x + w / 2, y0 + h}, w / 2, c);
    }
    p.Round(0.1f, 0.1f, 0.8f, 0.1f, 0.04f, outline, O * 0.5f);
    p.Round(0.1f, 0.1f, 0.8f, 0.1f, 0.04f, Hex(0xC0392B));
}

void Games(Pen& p) {
    const Color outline = Hex(0x3F2A9E), body = Hex(0x7C5CFF);
    p.Round(0.05f, 0.26f, 0.9f, 0.42f, 0.2f, outline, O);
    p.Circle({0.24f, 0.64f}, 0.17f + O, outline);
    p.Circle({0.76f, 0.64f}, 0.17f + O, outline);
    p.Round(0.05f, 0.26f, 0.9f, 0.42f, 0.2f, body);
    p.Circle({0.24f, 0.64f}, 0.17f, body);
    p.Circle({0.76f, 0.64f}, 0.17f, body);
    p.Round(0.16f, 0.445f, 0.2f, 0.07f, 0.015f, WHITE);
    p.Round(0.225f, 0.38f, 0.07f, 0.2f, 0.015f, WHITE);
    p.Circle({0.72f, 0.4f}, 0.05f, Hex(0xFFD23F));
    p.Circle({0.81f, 0.5f}, 0.05f, Hex(0x3DDC97));
    p.Circle({0.63f, 0.5f}, 0.05f, Hex(0xFF6B6B));
    p.Round(0.12f, 0.3f, 0.76f, 0.08f, 0.04f, Hex(0xFFFFFF, 0.15f));
}

void Settings(Pen& p) {
    auto gear = [](float grow) {
        std::vector<Vec2> pts;  // (degrees, radius)
        const float root = 0.33f + grow, outer = 0.46f + grow;
        for (int t = 0; t < 8; ++t) {
            const float c = 45.0f * static_cast<float>(t);
            pts.push_back({c - 22.5f, root});
            pts.push_back({c - 15.0f, root});
            pts.push_back({c - 10.0f, outer});
            pts.push_back({c + 10.0f, outer});
            pts.push_back({c + 15.0f, root});
        }
        return pts;
    };
    p.Holed({0.5f, 0.5f}, gear(O), 0.15f - O, Hex(0x4E5D72));
    p.Holed({0.5f, 0.5f}, gear(0), 0.15f, Hex(0x95A5BA));
    p.Arc({0.5f, 0.5f}, 0.15f, 0.22f, 0, 360, Hex(0xB9C6D6));
}

void Close(Pen& p) {
    p.Circle({0.5f, 0.5f}, 0.44f + O, Hex(0xAE2A32));
    p.Circle({0.5f, 0.5f}, 0.44f, Hex(0xFF5A5F));
    p.Line({0.33f, 0.33f}, {0.67f, 0.67f}, 0.12f, WHITE);
    p.Line({0.67f, 0.33f}, {0.33f, 0.67f}, 0.12f, WHITE);
}

void Speaker(Pen& p, Color body, Color outline) {
    p.Round(0.1f, 0.37f, 0.2f, 0.26f, 0.04f, outline, O);
    p.Poly({{0.26f - O, 0.37f - O},
            {0.5f + O, 0.16f - O * 1.5f},
            {0.5f + O, 0.84f + O * 1.5f},
            {0.26f - O, 0.63f + O}},
           outline);
    p.Round(0.1f, 0.37f, 0.2f, 0.26f, 0.04f, body);
    p.Poly({{0.26f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.26f, 0.63f}}, body);
}

void SoundOn(Pen& p) {
    const Color body = Hex(0x4C7CF5), outline = Hex(0x23429E);
    Speaker(p, body, outline);
    p.Arc({0.46f, 0.5f}, 0.17f - O, 0.24f + O, -50, 50, outline);
    p.Arc({0.46f, 0.5f}, 0.32f - O, 0.39f + O, -50, 50, outline);
    p.Arc({0.46f, 0.5f}, 0.17f, 0.24f, -50, 50, body);
    p.Arc({0.46f, 0.5f}, 0.32f, 0.39f, -50, 50, body);
}

void SoundOff(Pen& p) {
    Speaker(p, Hex(0x95A0B0), Hex(0x56606E));
    const Color red = Hex(0xFF4D4D), outline = Hex(0xA82424);
    p.Line({0.62f, 0.36f}, {0.9f, 0.64f}, 0.09f, outline, O);
    p.Line({0.9f, 0.36f}, {0.62f, 0.64f}, 0.09f, outline, O);
    p.Line({0.62f, 0.36f}, {0.9f, 0.64f}, 0.09f, red);
    p.Line({0.9f, 0.36f}, {0.62f, 0.64f}, 0.09f, red);
}

// Two letters A, a large and a small one.
void TextSize(Pen& p) {
    const Color ink = Hex(0x2E3A59);
    p.Line({0.08f, 0.86f}, {0.3f, 0.2f}, 0.1f, ink);
    p.Line({0.3f, 0.2f}, {0.52f, 0.86f}, 0.1f, ink);
    p.Line({0.17f, 0.62f}, {0.43f, 0.62f}, 0.08f, ink);
    p.Line({0.58f, 0.86f}, {0.74f, 0.42f}, 0.08f, ink);
    p.Line({0.74f, 0.42f}, {0.9f, 0.86f}, 0.08f, ink);
    p.Line({0.64f, 0.7f}, {0.84f, 0.7f}, 0.06f, ink);
}

// A ball with the trail it leaves behind.
void Motion(Pen& p) {
    const Color ink = Hex(0x2E3A59);
    p.Circle({0.68f, 0.5f}, 0.2f, Hex(0xF2994A));
    p.Line({0.08f, 0.36f}, {0.38f, 0.36f}, 0.07f, ink);
    p.Line({0.16f, 0.5f}, {0.42f, 0.5f}, 0.07f, ink);
    p.Line({0.08f, 0.64f}, {0.38f, 0.64f}, 0.07f, ink);
}

// A warning badge: a white exclamation mark on a dark disc, readable on any colour around it.
void Alert(Pen& p) {
    p.Circle({0.5f, 0.5f}, 0.46f, WHITE);
    p.Circle({0.5f, 0.5f}, 0.38f, Hex(0x262B3D));
    p.Line({0.5f, 0.24f}, {0.5f, 0.58f}, 0.13f, WHITE);
    p.Circle({0.5f, 0.73f}, 0.075f, WHITE);
}

// Owned: a white check mark on a green disc.
void Check(Pen& p) {
    p.Circle({0.5f, 0.5f}, 0.46f, WHITE);
    p.Circle({0.5f, 0.5f}, 0.38f, Hex(0x2E8B3A));
    p.Line({0.3f, 0.52f}, {0.45f, 0.67f}, 0.11f, WHITE);
    p.Line({0.45f, 0.67f}, {0.72f, 0.34f}, 0.11f, WHITE);
}

// Locked until a level: a padlock, its shackle an arch of three bars over the body.
void Padlock(Pen& p) {
    const Color metal = Hex(0x4A5266);
    p.Line({0.3f, 0.5f}, {0.3f, 0.26f}, 0.1f, metal);
    p.Line({0.7f, 0.5f}, {0.7f, 0.26f}, 0.1f, metal);
    p.Line({0.3f, 0.26f}, {0.42f, 0.12f}, 0.1f, metal);
    p.Line({0.7f, 0.26f}, {0.58f, 0.12f}, 0.1f, metal);
    p.Line({0.42f, 0.12f}, {0.58f, 0.12f}, 0.1f, metal);
    p.Round(0.16f, 0.46f, 0.68f, 0.46f, 0.08f, metal);
    p.Circle({0.5f, 0.64f}, 0.07f, WHITE);
    p.Line({0.5f, 0.66f}, {0.5f, 0.8f}, 0.06f, WHITE);
}

// --- Puzzle pictures: a flat-topped hexagon (light, to be tinted) and white glyphs for buttons,
// each over a soft shadow so it reads on any colour ---

constexpr Color GLYPH_SHADOW = Hex(0x000000, 0.22f);

void HexagonShape(Pen& p, float radius, Color col) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * DEG2RAD;
        pts.push_back({0.5f + radius * std::cos(a), 0.5f + radius * std::sin(a)});
    }
    p.Poly(pts, col);
}

void Hexagon(Pen& p) {
    HexagonShape(p, 0.5f, Hex(0xC8C8D2));
    HexagonShape(p, 0.45f, WHITE);
}

template <void (*Shape)(Pen&, Color)>
void Glyph(Pen& p) {
    Pen shadow = p.Shifted({0.03f, 0.04f});
    Shape(shadow, GLYPH_SHADOW);
    Shape(p, Hex(0xF2F2F6));  // a soft white: it reads on the buttons' colours
}

void PauseShape(Pen& p, Color c) {
    p.Round(0.24f, 0.18f, 0.18f, 0.64f, 0.06f, c);
    p.Round(0.58f, 0.18f, 0.18f, 0.64f, 0.06f, c);
}

void ReplayShape(Pen& p, Color c) {
    p.Arc({0.5f, 0.52f}, 0.22f, 0.34f, 40, 320, c);
    p.Poly({{0.62f, 0.08f}, {0.9f, 0.3f}, {0.58f, 0.42f}}, c);
}

void ArrowRightShape(Pen& p, Color c) {
    p.Line({0.16f, 0.5f}, {0.62f, 0.5f}, 0.16f, c);
    p.Poly({{0.5f, 0.2f}, {0.88f, 0.5f}, {0.5f, 0.8f}}, c);
}

void ArrowLeftShape(Pen& p, Color c) {
    p.Line({0.38f, 0.5f}, {0.84f, 0.5f}, 0.16f, c);
    p.Poly({{0.5f, 0.2f}, {0.12f, 0.5f}, {0.5f, 0.8f}}, c);
}

void HomeShape(Pen& p, Color c) {
    p.Poly({{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}}, c);
    p.Round(0.2f, 0.44f, 0.6f, 0.46f, 0.04f, c);
}

void LockShape(Pen& p, Color c) {
    p.Arc({0.5f, 0.46f}, 0.13f, 0.22f, 0, 180, c);
    p.Round(0.28f, 0.4f, 0.08f, 0.12f, 0.0f, c);
    p.Round(0.64f, 0.4f, 0.08f, 0.12f, 0.0f, c);
    p.Round(0.2f, 0.48f, 0.6f, 0.42f, 0.08f, c);
}

void Bulb(Pen& p) {
    p.Circle({0.5f, 0.4f}, 0.3f + O, Hex(0xC98512));
    p.Circle({0.5f, 0.4f}, 0.3f, Hex(0xFFD23F));
    p.Round(0.35f, 0.64f, 0.3f, 0.12f, 0.03f, Hex(0x8C96A8));
    p.Round(0.38f, 0.78f, 0.24f, 0.1f, 0.03f, Hex(0x6E7788));
    p.Circle({0.42f, 0.32f}, 0.08f, Hex(0xFFF3B0));
}

void Gift(Pen& p) {
    const Color box = Hex(0xF0506E), dark = Hex(0xA3223A), ribbon = Hex(0xFFD23F);
    p.Round(0.12f, 0.42f, 0.76f, 0.5f, 0.06f, dark, O);
    p.Round(0.12f, 0.42f, 0.76f, 0.5f, 0.06f, box);
    p.Round(0.06f, 0.3f, 0.88f, 0.16f, 0.05f, dark, O);
    p.Round(0.06f, 0.3f, 0.88f, 0.16f, 0.05f, Hex(0xFF6B86));
    p.Round(0.44f, 0.3f, 0.12f, 0.62f, 0.0f, ribbon);
    p.Circle({0.38f, 0.22f}, 0.1f, ribbon);
    p.Circle({0.62f, 0.22f}, 0.1f, ribbon);
}

// Two beamed notes.
void Music(Pen& p) {
    const Color note = Hex(0x9B72F2), dark = Hex(0x5B3FB0);
    for (const Vec2 head : {Vec2{0.3f, 0.74f}, Vec2{0.72f, 0.66f}}) {
        p.Circle(head, 0.14f + O, dark);
        p.Circle(head, 0.14f, note);
    }
    p.Round(0.37f, 0.22f, 0.08f, 0.52f, 0.02f, dark, O);
    p.Round(0.79f, 0.14f, 0.08f, 0.52f, 0.02f, dark, O);
    p.Poly({{0.37f, 0.2f}, {0.87f, 0.1f}, {0.87f, 0.26f}, {0.37f, 0.36f}}, dark);
    p.Round(0.37f, 0.22f, 0.08f, 0.52f, 0.02f, note);
    p.Round(0.79f, 0.14f, 0.08f, 0.52f, 0.02f, note);
}

using IconFn = void (*)(Pen&);
struct IconEntry {
    std::string_view name;
    IconFn draw;
};

const IconEntry ICONS[] = {
    {"coin", Coin},
    {"water", Water},
    {"food", Food},
    {"moon", Moon},
    {"milk", Milk},
    {"star", StarIcon},
    {"video", Video},
    {"egg", Egg},
    {"chicken", Chicken},
    {"vegetables", Vegetables},
    {"heart", Heart},
    {"fun", Heart},
    {"sleep", Sleep},
    {"shop", Shop},
    {"games", Games},
    {"settings", Settings},
    {"close", Close},
    {"sound_on", SoundOn},
    {"sound_off", SoundOff},
    {"hexagon", Hexagon},
    {"pause", Glyph<PauseShape>},
    {"replay", Glyph<ReplayShape>},
    {"arrow_right", Glyph<ArrowRightShape>},
    {"arrow_left", Glyph<ArrowLeftShape>},
    {"home", Glyph<HomeShape>},
    {"lock", Glyph<LockShape>},
    {"bulb", Bulb},
    {"gift", Gift},
    {"text_size", TextSize},
    {"motion", Motion},
    {"alert", Alert},
    {"check", Check},
    {"padlock", Padlock},
    {"music", Music},
};

const IconEntry* FindIcon(std::string_view name) {
    for (const IconEntry& e : ICONS)
        if (e.name == name) return &e;
    return nullptr;
}

Rect FitSquare(Rect r) {
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

}  // namespace

SpriteKind KindOfSprite(std::string_view name) {
    if (name.empty()) return SpriteKind::Rect;
    if (name == "rounded") return SpriteKind::Rounded;
    if (name == "circle") return SpriteKind::Circle;
    if (name == "ring") return SpriteKind::Ring;
    if (FindIcon(name)) return SpriteKind::Icon;
    return SpriteKind::Unknown;
}

const std::vector<std::string_view>& IconNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const IconEntry& e : ICONS) v.push_back(e.name);
        return v;
    }();
    return names;
}

bool DrawSprite(ShapeBatch& batch, std::string_view name, Rect rect, Color color, float scale,
                bool preserveAspect) {
    if (rect.width <= 0 || rect.height <= 0) return true;
    switch (KindOfSprite(name)) {
        case SpriteKind::Unknown:
            return false;
        case SpriteKind::Rect:
            batch.FillRect(rect, color);
            return true;
        case SpriteKind::Rounded:
            batch.RoundedRect(preserveAspect ? FitSquare(rect) : rect, ROUNDED_RADIUS * scale,
                              color);
            return true;
        case SpriteKind::Circle:
        case SpriteKind::Ring: {
            const Rect r = preserveAspect ? FitSquare(rect) : rect;
            const Vec2 c = r.Center();
            const Vec2 radii{r.width * 0.5f, r.height * 0.5f};
            if (KindOfSprite(name) == SpriteKind::Circle) {
                batch.Ellipse(c, radii, color);
            } else {
                // Rings stay round, centred in the rect.
                const float rr = std::min(radii.x, radii.y);
                batch.Ring(c, rr * (1 - 2 * RING_THICKNESS), rr, color);
            }
            return true;
        }
        case SpriteKind::Icon: {
            const Color saved = batch.Tint();
            batch.SetTint(
                {saved.r * color.r, saved.g * color.g, saved.b * color.b, saved.a * color.a});
            Pen pen(batch, FitSquare(rect));
            FindIcon(name)->draw(pen);
            batch.SetTint(saved);
            return true;
        }
    }
    return false;
}

}  // namespace mb
