// Flat-coloured 2D triangles gathered in pixel space (origin top-left, y down): the sprites and
// icons are built from these, then rasterized into cached textures (render_raster.h) or sent to
// SDL in one SDL_RenderGeometry call. Shapes are convex pieces with a one-pixel feathered rim, so
// edges look smooth. A clip made of convex regions cuts what is added (image fills), and a
// rotation about a pivot turns it.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/engine/math.h"

namespace mb {

// Keeps the points where n.x * x + n.y * y + d >= 0.
struct HalfPlane {
    Vec2 n;
    float d = 0;
    float Eval(Vec2 p) const { return n.x * p.x + n.y * p.y + d; }
};

// A convex region: the intersection of up to four half-planes.
struct ClipRegion {
    HalfPlane planes[4];
    int count = 0;
    void Add(HalfPlane h) {
        if (count < 4) planes[count++] = h;
    }
};

SDL_Color ToSdlColor(Color c);

class ShapeBatch {
  public:
    static constexpr float FEATHER = 1.0f;  // pixels of soft rim on shape edges

    void Clear() { vertices_.clear(); }
    bool Empty() const { return vertices_.empty(); }
    const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
    // Draws what was gathered (blended) and clears the batch.
    void Flush(SDL_Renderer* renderer);

    // --- State for what is added afterwards ---
    // Turns shapes `degrees` counter-clockwise as seen on screen about `pivot`.
    void SetRotation(Vec2 pivot, float degrees);
    void ClearRotation() { rotating_ = false; }
    // Cuts shapes to the union of these disjoint convex regions; empty means no cut.
    void SetClip(std::vector<ClipRegion> regions) { clip_ = std::move(regions); }
    void ClearClip() { clip_.clear(); }
    // Multiplies every colour.
    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    // Turns the feathered rim off (exact edges for tests and tiny shapes) or on.
    void SetFeather(bool on) { feather_ = on; }

    // --- Shapes ---
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color) { Triangle(a, b, c, color, color, color); }
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    // Points in order around the shape (either direction).
    void ConvexPolygon(std::span<const Vec2> points, Color color);
    // A polygon every point of which can see `centre` (stars, gears).
    void StarPolygon(Vec2 centre, std::span<const Vec2> points, Color color);
    void FillRect(Rect r, Color color);
    void RoundedRect(Rect r, float radius, Color color);
    void Ellipse(Vec2 centre, Vec2 radii, Color color);
    void Circle(Vec2 centre, float radius, Color color) {
        Ellipse(centre, {radius, radius}, color);
    }
    // A band between two radii from a0 to a1 degrees (counter-clockwise as seen, 0 = right).
    void Arc(Vec2 centre, float innerRadius, float outerRadius, float a0, float a1, Color color);
    void Ring(Vec2 centre, float innerRadius, float outerRadius, Color color) {
        Arc(centre, innerRadius, outerRadius, 0, 360, color);
    }
    // A thick segment with square ends.
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // A soft-edged radial blob: full colour inside `core` of the radius, fading to clear at the
    // rim.
    void SoftEllipse(Vec2 centre, Vec2 radii, float core, Color color);

    // Number of segments a curve of this radius (pixels) needs to look round.
    static int Segments(float radius, float degrees = 360);

  private:
    void Emit(Vec2 p, SDL_Color c);
    void EmitClipped(const Vec2* p, const SDL_Color* c);
    void Feathered(std::span<const Vec2> ring, Color color);

    std::vector<SDL_Vertex> vertices_;
    std::vector<ClipRegion> clip_;
    Color tint_{1, 1, 1, 1};
    bool feather_ = true;
    bool rotating_ = false;
    Vec2 pivot_;
    float cos_ = 1, sin_ = 0;
    std::vector<Vec2> scratch_;
};

}  // namespace mb
