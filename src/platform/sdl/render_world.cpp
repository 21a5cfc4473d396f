#include "platform/sdl/render_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/particles.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/render_raster.h"
#include "platform/sdl/render_shapes.h"
#include "platform/sdl/renderer.h"

namespace mb {

namespace {

constexpr float GUARD_BAND = 1.25f;  // triangles may reach this far past the screen edges
constexpr int SKY_BANDS = 64;
constexpr Color SHADOW_COLOR{0.06f, 0.16f, 0.05f, 1};
constexpr float SHADOW_ALPHA = 0.34f;
constexpr float SHADOW_FADE_HEIGHT = 5;  // no shadow from things higher than this
constexpr float SKY_FILL = 0.08f;

Vec3 Apply(const Mat4& m, Vec3 p) {
    return {m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0] * p.z + m.m[3][0],
            m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1] * p.z + m.m[3][1],
            m.m[0][2] * p.x + m.m[1][2] * p.y + m.m[2][2] * p.z + m.m[3][2]};
}

Vec3 ApplyVector(const Mat4& m, Vec3 v) {
    return {m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z,
            m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z,
            m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z};
}

float Determinant3(const Mat4& m) {
    const Vec3 x{m.m[0][0], m.m[0][1], m.m[0][2]}, y{m.m[1][0], m.m[1][1], m.m[1][2]},
        z{m.m[2][0], m.m[2][1], m.m[2][2]};
    return Dot(x, Cross(y, z));
}

Color Scaled(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// Signed distances to the view volume's planes, in view space (camera at the origin, +Z ahead).
struct Planes {
    float kx, ky, nearZ, farZ;
    static constexpr int COUNT = 6;
    float Eval(int i, Vec3 p) const {
        switch (i) {
            case 0:
                return p.z - nearZ;
            case 1:
                return farZ - p.z;
            case 2:
                return GUARD_BAND * kx * p.z - p.x;
            case 3:
                return GUARD_BAND * kx * p.z + p.x;
            case 4:
                return GUARD_BAND * ky * p.z - p.y;
            default:
                return GUARD_BAND * ky * p.z + p.y;
        }
    }
};

SDL_Color MixColor(SDL_Color a, SDL_Color b, float t) {
    auto m = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(
            std::lround(Lerp(static_cast<float>(x), static_cast<float>(y), t)));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

// From the cosines between the face normal and the sun, and the normal and world up.
float Light(float sunCos, float upCos) {
    const float sky = SKY_FILL * (upCos * 0.5f + 0.5f);  // faces turned up catch a little sky
    return AMBIENT + SUN_STRENGTH * std::max(0.0f, sunCos) + sky;
}

float SunLight(Vec3 n) {
    return Light(Dot(n, SUN_DIRECTION.Normalized()), n.y);
}

Color SkyTop(Color bg) {
    return {bg.r * 0.82f, bg.g * 0.88f, bg.b * 0.96f, 1};
}

Color SkyHorizon(Color bg) {
    return Lerp(Color{bg.r, bg.g, bg.b, 1}, Color{1, 1, 1, 1}, 0.55f);
}

// --- Frame ---

WorldPainter::~WorldPainter() {
    for (SDL_Texture* t : sprites_)
        if (t) SDL_DestroyTexture(t);
    DropBackdrop();
}

void WorldPainter::SetBackdropCaching(bool on) {
    cacheBackdrop_ = on;
    if (!on) DropBackdrop();
}

void WorldPainter::DropBackdrop() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropWidth_ = backdropHeight_ = 0;
    backdropGround_.clear();
}

SDL_Texture* WorldPainter::SpriteTexture(SDL_Renderer* renderer, int which) {
    if (which < 0 || which >= SPRITE_COUNT) return nullptr;
    if (sprites_[which]) return sprites_[which];
    constexpr int SIZE = 64;
    ShapeBatch batch;
    const Vec2 c{SIZE * 0.5f, SIZE * 0.5f};
    if (which == SHADOW_BLOB)
        batch.SoftEllipse(c, c, 0.45f, SHADOW_COLOR);
    else
        batch.Circle(c, SIZE * 0.5f - 1, {1, 1, 1, 1});
    const RgbaImage picture = Rasterize(batch.Vertices(), SIZE, SIZE);
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, SIZE, SIZE);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, picture.pixels.data(), SIZE * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    sprites_[which] = tex;
    return tex;
}

void WorldPainter::Paint(SDL_Renderer* renderer, Engine& engine, int width, int height) {
    Prepare(engine, width, height, nullptr);
    Draw(renderer);
}

void WorldPainter::Prepare(Engine& engine, int width, int height, FrameDamage* damage) {
    drawn_ = 0;
    // Last frame's triangles stay at hand: an object that looks the same takes its own again.
    lastTris_.swap(tris_);
    tris_.clear();
    lastMade_.swap(made_);
    made_.clear();
    passes_.clear();
    width_ = width;
    height_ = height;
    const std::vector<Camera*> cameras = Camera::AllCameras(engine);
    if (cameras.empty()) return;

    renderers_.clear();
    particles_.clear();
    for (Scene* scene : engine.LoadedScenes())
        for (auto& root : scene->Roots()) Gather(*root);
    for (auto& root : engine.PersistentScene().Roots()) Gather(*root);

    for (Camera* camera : cameras) {
        ViewSetup s;
        s.view = camera->ViewMatrix();
        const Rect area = camera->fitCanvas
                              ? CanvasMapping::For(width, height).Area()
                              : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
        s.left = area.x;
        s.top = area.y;
        s.width = std::max(area.width, 1.0f);
        s.height = std::max(area.height, 1.0f);
        s.ky = std::tan(std::clamp(camera->fieldOfView, 1.0f, 179.0f) * DEG2RAD * 0.5f);
        s.kx = s.ky * s.width / s.height;
        s.nearZ = std::max(camera->nearClip, 1e-3f);
        s.farZ = std::max(camera->farClip, s.nearZ + 1e-3f);
        s.sunView = ApplyVector(s.view, SUN_DIRECTION.Normalized());
        s.upView = ApplyVector(s.view, {0, 1, 0});
        Pass pass;
        pass.begin = tris_.size();
        pass.first = passes_.empty();
        if (pass.first) sky_ = SkyOf(*camera, s);
        for (const MeshRenderer* r : renderers_) AddMeshOrReuse(s, *r, passes_.size());
        for (const ParticleSystem* p : particles_) AddParticles(s, *p);
        pass.end = tris_.size();
        bounds_.resize(pass.end);
        for (size_t i = pass.begin; i < pass.end; ++i) bounds_[i] = BoundsOf(tris_[i]);
        Sort(pass.begin, pass.end);
        if (damage) Describe(*damage, pass, passes_.size());
        passes_.push_back(pass);
    }
    drawn_ = tris_.size();
    if (damage) {
        const Sky& k = sky_;
        Fingerprint sky;
        sky.Add(k.top.r).Add(k.top.g).Add(k.top.b).Add(k.bottom.r).Add(k.bottom.g).Add(k.bottom.b);
        sky.Add(k.horizon).Add(k.x0).Add(k.y0).Add(k.x1).Add(k.y1);
        damage->Add(HashBytes("sky", 3), sky.value, {0, 0, width, height});
    }
}

// Each source's triangles (added one after another) as one piece: where they lie and what they
// are, in the order they are drawn within the camera.
void WorldPainter::Describe(FrameDamage& damage, const Pass& pass, size_t camera) {
    size_t i = pass.begin;
    while (i < pass.end) {
        const void* source = tris_[i].source;
        const bool sprite = tris_[i].sprite != NO_SPRITE;
        prints_.clear();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (;
             i < pass.end && tris_[i].source == source && (tris_[i].sprite != NO_SPRITE) == sprite;
             ++i) {
            const Tri& t = tris_[i];
            TriPrint& p = prints_.emplace_back();
            p.depth = t.depth;
            p.layer = t.layer;
            p.sprite = t.sprite;
            if (t.sprite != NO_SPRITE) {
                p.v[0].color = t.v[0].color;
                p.dst = t.dst;
            } else {
                std::copy(std::begin(t.v), std::end(t.v), p.v);
                p.objectDepth = t.objectDepth;
                p.groundTop = t.groundTop;
                p.groundArea = t.groundArea;
                p.blend = t.blend;
            }
            const Bounds& b = bounds_[i];
            x0 = std::min(x0, b.x0);
            y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1);
            y1 = std::max(y1, b.y1);
        }
        const uint64_t print = HashBytes(prints_.data(), prints_.size() * sizeof(TriPrint));
        Fingerprint key;
        key.Add(camera).Add(source).Add(sprite);
        // Sprites are scaled copies: never drawn cut.
        damage.Add(key.value, print, PixelBox::Around(x0, y0, x1, y1), sprite);
    }
}

void WorldPainter::Draw(SDL_Renderer* renderer, const PixelBox* box) {
    drawCalls_ = 0;
    backdropReused_ = false;
    for (const Pass& pass : passes_) {
        const size_t from =
            pass.first ? pass.begin + PaintBackdrop(renderer, sky_, width_, height_) : pass.begin;
        Submit(renderer, from, pass.end, box);
    }
}

WorldPainter::Bounds WorldPainter::BoundsOf(const Tri& t) {
    if (t.sprite != NO_SPRITE) return {t.dst.x, t.dst.y, t.dst.x + t.dst.w, t.dst.y + t.dst.h};
    return {std::min({t.v[0].position.x, t.v[1].position.x, t.v[2].position.x}),
            std::min({t.v[0].position.y, t.v[1].position.y, t.v[2].position.y}),
            std::max({t.v[0].position.x, t.v[1].position.x, t.v[2].position.x}),
            std::max({t.v[0].position.y, t.v[1].position.y, t.v[2].position.y})};
}

bool WorldPainter::Outside(uint32_t tri, const PixelBox& box) const {
    const Bounds& b = bounds_[tri];
    // A pixel of slack: the clip, not this test, decides the pixels at the edge.
    return b.x1 < static_cast<float>(box.x0) - 1 || b.y1 < static_cast<float>(box.y0) - 1 ||
           b.x0 > static_cast<float>(box.x1) + 1 || b.y0 > static_cast<float>(box.y1) + 1;
}

void WorldPainter::Gather(GameObject& object) {
    if (!object.ActiveSelf()) return;
    for (auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()))
            renderers_.push_back(r);
        else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()); p && p->ParticleCount())
            particles_.push_back(p);
    }
    for (auto& child : object.Children()) Gather(*child);
}

WorldPainter::Sky WorldPainter::SkyOf(const Camera& camera, const ViewSetup& s) {
    Sky sky;
    sky.top = ToSdlColor(SkyTop(camera.backgroundColor));
    sky.bottom = ToSdlColor(SkyHorizon(camera.backgroundColor));
    // The gradient ends at the horizon: where a level look past the camera meets the screen.
    float horizon = s.height;
    const Vec3 f = camera.GetTransform().Forward();
    const Vec3 level = Vec3{f.x, 0, f.z}.Normalized();
    const Vec3 v = ApplyVector(s.view, level);
    if (level.SqrLength() > 0.5f && v.z > 1e-3f)
        horizon = (1 - v.y / (v.z * s.ky)) * 0.5f * s.height;
    sky.horizon = std::clamp(horizon, 0.2f * s.height, s.height);
    // Whole pixels covering the view's area.
    sky.x0 = static_cast<int>(std::floor(s.left));
    sky.y0 = static_cast<int>(std::floor(s.top));
    sky.x1 = static_cast<int>(std::ceil(s.left + s.width));
    sky.y1 = static_cast<int>(std::ceil(s.top + s.height));
    return sky;
}

void WorldPainter::DrawSky(SDL_Renderer* renderer, const Sky& sky) {
    const SDL_Color top = sky.top, bottom = sky.bottom;
    const float horizon = sky.horizon;
    const int x0 = sky.x0, y0 = sky.y0, x1 = sky.x1, y1Area = sky.y1;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Bands of plain fills: far cheaper than a blended gradient on the software renderer.
    int y = y0;
    for (int i = 0; i < SKY_BANDS; ++i) {
        const int y1 = y0 + static_cast<int>(horizon * static_cast<float>(i + 1) / SKY_BANDS);
        const SDL_Color c =
            MixColor(top, bottom, static_cast<float>(i) / static_cast<float>(SKY_BANDS - 1));
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        const SDL_Rect band{x0, y, x1 - x0, y1 - y};
        if (band.h > 0) SDL_RenderFillRect(renderer, &band);
        y = y1;
    }
    SDL_SetRenderDrawColor(renderer, bottom.r, bottom.g, bottom.b, 255);
    const SDL_Rect rest{x0, y, x1 - x0, y1Area - y};
    if (rest.h > 0) SDL_RenderFillRect(renderer, &rest);
}

// --- Meshes ---

void WorldPainter::AddMeshOrReuse(const ViewSetup& s, const MeshRenderer& r, size_t camera) {
    // Everything AddMesh reads: the primitive and its shape, the object's place, its colour
    // and shading, and the view.
    Fingerprint made;
    made.Add(r.primitive).Add(r.innerRadius).Add(r.arcStartDegrees).Add(r.arcDegrees);
    made.Add(r.GetTransform().LocalToWorld()).Add(r.color).Add(r.castShadow).Add(r.unlit);
    made.Add(s);
    const uint64_t key = Fingerprint().Add(&r).Add(camera).value;
    const auto last = lastMade_.find(key);
    const uint32_t begin = static_cast<uint32_t>(tris_.size());
    if (last != lastMade_.end() && last->second.inputs == made.value) {
        tris_.insert(tris_.end(), lastTris_.begin() + last->second.begin,
                     lastTris_.begin() + last->second.end);
    } else {
        AddMesh(s, r);
    }
    made_[key] = {made.value, begin, static_cast<uint32_t>(tris_.size())};
}

void WorldPainter::AddMesh(const ViewSetup& s, const MeshRenderer& r) {
    source_ = &r;
    if (r.color.a <= 0.002f) return;
    const Mesh& mesh = meshes_.Get(r);
    if (mesh.positions.empty()) return;
    const Mat4& world = r.GetTransform().LocalToWorld();
    const Mat4 mv = s.view * world;

    // Corners of the bounds: the world box decides ground and shadow, the view box culls.
    const Planes planes{s.kx, s.ky, s.nearZ, s.farZ};
    Vec3 wMin{1e30f, 1e30f, 1e30f}, wMax{-1e30f, -1e30f, -1e30f};
    bool outside[Planes::COUNT] = {true, true, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                          (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                          (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z};
        const Vec3 w = Apply(world, corner);
        wMin = {std::min(wMin.x, w.x), std::min(wMin.y, w.y), std::min(wMin.z, w.z)};
        wMax = {std::max(wMax.x, w.x), std::max(wMax.y, w.y), std::max(wMax.z, w.z)};
        const Vec3 v = Apply(mv, corner);
        for (int k = 0; k < Planes::COUNT; ++k)
            if (planes.Eval(k, v) >= 0) outside[k] = false;
    }
    const bool ground = wMax.y <= GROUND_TOP;
    const float objectDepth = Apply(s.view, (wMin + wMax) * 0.5f).z;
    if (r.castShadow && !ground && wMin.y > -0.05f && wMin.y < SHADOW_FADE_HEIGHT) {
        const float fade = 1 - wMin.y / SHADOW_FADE_HEIGHT;
        AddShadow(s, {(wMin.x + wMax.x) * 0.5f, 0, (wMin.z + wMax.z) * 0.5f},
                  {(wMax.x - wMin.x) * 0.5f, (wMax.z - wMin.z) * 0.5f},
                  SHADOW_ALPHA * fade * Clamp01(r.color.a), &r);
    }
    for (bool o : outside)
        if (o) return;

    viewPositions_.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        viewPositions_[i] = Apply(mv, mesh.positions[i]);
    const float flip = Determinant3(world) < 0 ? -1.0f : 1.0f;
    const bool transparent = r.color.a < 0.998f;
    const Layer layer = ground ? GROUND : (transparent ? CLEAR : SOLID);
    // Ground pieces are too wide to sort by their middles: lower ones first, then wider ones.
    groundTop_ = ground ? wMax.y : 0;
    groundArea_ = ground ? (wMax.x - wMin.x) * (wMax.z - wMin.z) : 0;

    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = viewPositions_[mesh.indices[t]], b = viewPositions_[mesh.indices[t + 1]],
                   c = viewPositions_[mesh.indices[t + 2]];
        Vec3 n = Cross(b - a, c - a) * flip;
        if (Dot(n, a) >= 0) continue;  // facing away (the camera is at the origin)
        n = n.Normalized();
        Color col = r.color;
        if (!r.unlit) {
            // The world normal's parts come from dotting with the view-space axes.
            col = Scaled(r.color, Light(Dot(n, s.sunView), Dot(n, s.upView)));
        }
        const SDL_Color sc = ToSdlColor(col);
        const ClipVertex v[3] = {{a, sc}, {b, sc}, {c, sc}};
        AddViewTriangle(s, v, objectDepth, (a.z + b.z + c.z) * (1.0f / 3.0f), layer);
    }
}

void WorldPainter::AddShadow(const ViewSetup& s, Vec3 centre, Vec2 radii, float alpha,
                             const void* source) {
    if (alpha <= 0.01f) return;
    // A soft blob on the ground; seen without roll, the ground ellipse is an upright one on screen.
    const Vec3 c = Apply(s.view, {centre.x, 0, centre.z});
    const Vec3 ex = Apply(s.view, {centre.x + radii.x, 0, centre.z});
    const Vec3 ez = Apply(s.view, {centre.x, 0, centre.z + radii.y});
    const Vec3 ezNear = Apply(s.view, {centre.x, 0, centre.z - radii.y});
    if (std::min({c.z, ex.z, ez.z, ezNear.z}) <= s.nearZ || c.z >= s.farZ) return;
    const Vec2 pc = Project(s, c), px = Project(s, ex), pf = Project(s, ez),
               pn = Project(s, ezNear);
    const float rx = (px - pc).Length();
    const float top = std::min(pf.y, pn.y), bottom = std::max(pf.y, pn.y);
    if (rx < 0.5f || bottom - top < 0.5f) return;
    Tri t{};
    t.sprite = SHADOW_BLOB;
    t.source = source;
    t.dst = {pc.x - rx, top, 2 * rx, bottom - top};
    t.v[0].color = {255, 255, 255, static_cast<Uint8>(std::lround(Clamp01(alpha) * 255))};
    t.objectDepth = t.depth = c.z;
    t.layer = SHADOW;
    t.blend = true;
    tris_.push_back(t);
}

Vec2 WorldPainter::Project(const ViewSetup& s, Vec3 v) {
    return {s.left + (v.x / (v.z * s.kx) + 1) * 0.5f * s.width,
            s.top + (1 - v.y / (v.z * s.ky)) * 0.5f * s.height};
}

// --- Particles ---

void WorldPainter::AddParticles(const ViewSetup& s, const ParticleSystem& system) {
    const float pixelsPerUnit = s.height * 0.5f / s.ky;  // at depth 1
    for (const Particle& p : system.Particles()) {
        if (p.color.a <= 0.004f || p.size <= 0) continue;
        const Vec3 v = Apply(s.view, system.ToWorld(p.position));
        if (v.z <= s.nearZ || v.z >= s.farZ) continue;
        const float radius = std::max(0.75f, 0.5f * p.size / v.z * pixelsPerUnit);
        const Vec2 c = Project(s, v);
        if (c.x + radius < s.left || c.y + radius < s.top || c.x - radius > s.left + s.width ||
            c.y - radius > s.top + s.height)
            continue;
        // A disc facing the camera, sorted with the see-through triangles.
        Tri t{};
        t.sprite = PARTICLE_DISC;
        t.source = &system;
        t.dst = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
        t.v[0].color = ToSdlColor(p.color);
        t.objectDepth = t.depth = v.z;
        t.layer = CLEAR;
        t.blend = true;
        tris_.push_back(t);
    }
}

// --- Clipping ---

namespace {

// Opaque triangles grow by a third of a pixel around their middle: two that share an edge then
// overlap on it, so a rasteriser that leaves the pixels exactly on a shared edge to neither (the
// software one does, now and then) shows no hair-line of what lies behind.
void Widen(SDL_Vertex (&v)[3]) {
    constexpr float GROW = 0.35f;
    const SDL_FPoint mid{(v[0].position.x + v[1].position.x + v[2].position.x) / 3,
                         (v[0].position.y + v[1].position.y + v[2].position.y) / 3};
    for (SDL_Vertex& corner : v) {
        const float dx = corner.position.x - mid.x, dy = corner.position.y - mid.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length < 1e-3f) continue;
        corner.position.x += dx / length * GROW;
        corner.position.y += dy / length * GROW;
    }
}

}  // namespace

void WorldPainter::AddViewTriangle(const ViewSetup& s, const ClipVertex (&v)[3], float objectDepth,
                                   float depth, Layer layer) {
    const Planes planes{s.kx, s.ky, s.nearZ, s.farZ};
    bool inside = true;
    for (int k = 0; k < Planes::COUNT; ++k) {
        const float d0 = planes.Eval(k, v[0].p), d1 = planes.Eval(k, v[1].p),
                    d2 = planes.Eval(k, v[2].p);
        if (d0 < 0 && d1 < 0 && d2 < 0) return;
        if (d0 < 0 || d1 < 0 || d2 < 0) inside = false;
    }
    poly_.assign(std::begin(v), std::end(v));
    if (!inside) {
        for (int k = 0; k < Planes::COUNT && poly_.size() >= 3; ++k) {
            tmp_.clear();
            for (size_t i = 0; i < poly_.size(); ++i) {
                const ClipVertex& cur = poly_[i];
                const ClipVertex& nxt = poly_[(i + 1) % poly_.size()];
                const float dc = planes.Eval(k, cur.p), dn = planes.Eval(k, nxt.p);
                if (dc >= 0) tmp_.push_back(cur);
                if ((dc >= 0) != (dn >= 0)) {
                    const float t = dc / (dc - dn);
                    tmp_.push_back({Lerp(cur.p, nxt.p, t), MixColor(cur.c, nxt.c, t)});
                }
            }
            poly_.swap(tmp_);
        }
        if (poly_.size() < 3) return;
    }
    const float hw = s.width * 0.5f, hh = s.height * 0.5f;
    auto project = [&](const ClipVertex& cv) {
        const float z = std::max(cv.p.z, s.nearZ);
        SDL_Vertex out;
        out.position = {s.left + (cv.p.x / (z * s.kx) + 1) * hw,
                        s.top + (1 - cv.p.y / (z * s.ky)) * hh};
        out.color = cv.c;
        out.tex_coord = {0, 0};
        return out;
    };
    const SDL_Vertex first = project(poly_[0]);
    for (size_t i = 1; i + 1 < poly_.size(); ++i) {
        Tri t;
        t.v[0] = first;
        t.v[1] = project(poly_[i]);
        t.v[2] = project(poly_[i + 1]);
        t.objectDepth = objectDepth;
        t.depth = depth;
        t.layer = layer;
        t.groundTop = layer == GROUND ? groundTop_ : 0;
        t.groundArea = layer == GROUND ? groundArea_ : 0;
        t.sprite = NO_SPRITE;
        t.source = source_;
        t.blend = layer == SHADOW || layer == CLEAR || t.v[0].color.a < 255 ||
                  t.v[1].color.a < 255 || t.v[2].color.a < 255;
        if (!t.blend) Widen(t.v);
        tris_.push_back(t);
    }
}

// --- Sky and ground, kept ---

bool WorldPainter::BackdropStillHolds(const Sky& sky, size_t groundCount, int width,
                                      int height) const {
    if (!backdrop_ || backdropWidth_ != width || backdropHeight_ != height ||
        !(backdropSky_ == sky) || backdropGround_.size() != groundCount * 3)
        return false;
    for (size_t i = 0; i < groundCount; ++i) {
        const Tri& t = tris_[order_[i]];
        if (std::memcmp(t.v, &backdropGround_[i * 3], sizeof t.v) != 0) return false;
    }
    return true;
}

size_t WorldPainter::PaintBackdrop(SDL_Renderer* renderer, const Sky& sky, int width, int height) {
    // Ground triangles sort first and are never sprites.
    const size_t end = passes_.empty() ? 0 : passes_[0].end;
    size_t ground = 0;
    while (ground < end && tris_[order_[ground]].layer == GROUND) ++ground;
    // The first frame draws them straight and the kept copy starts with the next: making a
    // render target holds up a page's first frame.
    const bool first = !backdropWanted_;
    backdropWanted_ = true;
    if (!cacheBackdrop_ || first || !SDL_RenderTargetSupported(renderer)) {
        DrawSky(renderer, sky);
        Submit(renderer, 0, ground);
        return ground;
    }
    if (BackdropStillHolds(sky, ground, width, height)) {
        backdropReused_ = true;
    } else {
        if (!backdrop_ || backdropWidth_ != width || backdropHeight_ != height) {
            DropBackdrop();
            backdrop_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
            if (!backdrop_) {
                cacheBackdrop_ = false;  // no memory for it: draw them every frame
                DrawSky(renderer, sky);
                Submit(renderer, 0, ground);
                return ground;
            }
            SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(backdrop_, SDL_ScaleModeNearest);
            backdropWidth_ = width;
            backdropHeight_ = height;
        }
        // Switching targets drops the clip rect: the frame's is put back after.
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        const bool clipped = SDL_RenderIsClipEnabled(renderer);
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, backdrop_);
        // What the frame holds before the world: the letterbox colour.
        const SDL_Color bar = ToSdlColor(LETTERBOX_COLOR);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bar.r, bar.g, bar.b, 255);
        SDL_RenderClear(renderer);
        DrawSky(renderer, sky);
        Submit(renderer, 0, ground);
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        backdropSky_ = sky;
        backdropGround_.clear();
        for (size_t i = 0; i < ground; ++i) {
            const Tri& t = tris_[order_[i]];
            backdropGround_.insert(backdropGround_.end(), std::begin(t.v), std::end(t.v));
        }
    }
    SDL_RenderCopy(renderer, backdrop_, nullptr, nullptr);
    ++drawCalls_;
    return ground;
}

// --- Sorting and drawing ---

void WorldPainter::Sort(size_t begin, size_t end) {
    // Sorted as compact keys rather than through indices into the triangles: the comparisons
    // then stay in cache.
    keys_.resize(end - begin);
    for (size_t k = 0; k < keys_.size(); ++k) {
        const uint32_t i = static_cast<uint32_t>(begin + k);
        const Tri& t = tris_[i];
        keys_[k] = {t.layer, t.groundTop, -t.groundArea, -t.objectDepth, -t.depth, i};
    }
    SortBackToFront(keys_, sortScratch_);
    order_.resize(end);
    for (size_t k = 0; k < keys_.size(); ++k) order_[begin + k] = keys_[k].index;
}

void WorldPainter::Submit(SDL_Renderer* renderer, size_t from, size_t to, const PixelBox* box) {
    // One draw call per run of triangles that share a blend mode; sprites between them.
    size_t i = from;
    while (i < to) {
        const Tri& first = tris_[order_[i]];
        if (box && Outside(order_[i], *box)) {
            ++i;
            continue;
        }
        if (first.sprite != NO_SPRITE) {
            SDL_Texture* tex = SpriteTexture(renderer, first.sprite);
            if (tex) {
                const SDL_Color c = first.v[0].color;
                if (first.sprite == PARTICLE_DISC) SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex, c.a);
                SDL_RenderCopyF(renderer, tex, nullptr, &first.dst);
                ++drawCalls_;
            }
            ++i;
            continue;
        }
        const bool blend = first.blend;
        vertices_.clear();
        while (i < to && tris_[order_[i]].sprite == NO_SPRITE && tris_[order_[i]].blend == blend) {
            const Tri& t = tris_[order_[i]];
            if (!box || !Outside(order_[i], *box))
                vertices_.insert(vertices_.end(), std::begin(t.v), std::end(t.v));
            ++i;
        }
        if (vertices_.empty()) continue;
        SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           nullptr, 0);
        ++drawCalls_;
    }
}

}  // namespace mb
