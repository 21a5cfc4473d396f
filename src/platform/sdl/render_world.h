// The 3D pass: every active camera's view of the mesh renderers and particles, flat shaded by one
// sun, over a sky gradient. The SDL renderer has no depth buffer, so all triangles of a frame are
// sorted back to front: flat things lying on the ground (top at most GROUND_TOP above y = 0)
// first, then the blob shadows, then solid objects, then see-through ones and particles. Within a
// layer whole objects sort by the depth of their bounds' centre and then by triangle depth, so a
// part laid on a bigger one (a door on a barn, a patch on a cow) stays on top of it; meshes that
// cut deep into each other can still show through.
//
// The sky and the ground layer of the first camera come first in every frame and rarely change,
// so they are kept in a texture the size of the target and copied while they stay the same (same
// size, sky and ground triangles to the bit); everything else is drawn over that copy. The copy
// is the same picture a full redraw makes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/sdl/draw_order.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/mesh_builder.h"

namespace mb {

class Camera;
class MeshRenderer;
class ParticleSystem;

// Towards the sun: from above, a little left and behind a camera that looks along +Z.
inline constexpr Vec3 SUN_DIRECTION{-0.38f, 0.84f, -0.39f};
inline constexpr float AMBIENT = 0.52f;
inline constexpr float SUN_STRENGTH = 0.55f;
inline constexpr float GROUND_TOP = 0.06f;

// The light a face with this world normal gets: ambient plus the sun, at most a little over 1.
float SunLight(Vec3 worldNormal);
// Sky colours made from a camera's background colour.
Color SkyTop(Color background);
Color SkyHorizon(Color background);

class WorldPainter {
  public:
    WorldPainter() = default;
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    // Draws every active camera in depth order over the whole target (a camera that fits the
    // canvas over the canvas's letterbox only); the first camera lays the sky, later ones draw
    // over it.
    void Paint(SDL_Renderer* renderer, Engine& engine, int pixelWidth, int pixelHeight);
    // Paint in two steps: Prepare builds and sorts every camera's triangles (and describes each
    // object's share to `damage`, when given); Draw sends them, and may be called again, under
    // another clip rect, for the same frame.
    void Prepare(Engine& engine, int pixelWidth, int pixelHeight, FrameDamage* damage);
    // With `box`, what lies wholly outside it is not sent at all (the clip would drop it anyway).
    void Draw(SDL_Renderer* renderer, const PixelBox* box = nullptr);
    // Off: the sky and the ground are drawn every frame (to compare with the kept picture).
    void SetBackdropCaching(bool on);
    // Forgets the kept picture, e.g. when the renderer lost its textures.
    void DropBackdrop();
    // Whether the last Paint copied the kept picture instead of drawing sky and ground.
    bool BackdropReused() const { return backdropReused_; }
    size_t TrianglesDrawn() const { return drawn_; }
    // Geometry batches and sprite blits the last Paint sent to the renderer.
    size_t DrawCalls() const { return drawCalls_; }

  private:
    enum Layer : uint8_t { GROUND = 0, SHADOW = 1, SOLID = 2, CLEAR = 3 };
    // Blob shadows and particles are blits of small textures sorted among the triangles.
    enum Sprite : int8_t { NO_SPRITE = -1, SHADOW_BLOB = 0, PARTICLE_DISC = 1, SPRITE_COUNT = 2 };
    struct Tri {
        SDL_Vertex v[3];  // a sprite's colour is v[0].color
        SDL_FRect dst;    // sprites only
        int8_t sprite;
        float objectDepth;  // whole objects sort back to front, then their own triangles
        float depth;
        float groundTop, groundArea;  // ground layer only
        Layer layer;
        bool blend;
        const void* source;  // the mesh renderer or particle system it comes from
    };
    // One camera's triangles, [begin, end) of tris_ and of order_.
    struct Pass {
        size_t begin = 0, end = 0;
        bool first = false;  // lays the sky
    };
    struct ViewSetup {
        Mat4 view;
        float kx = 1, ky = 1;  // tan(fov / 2) * aspect, tan(fov / 2)
        float nearZ = 0.3f, farZ = 1000;
        // The part of the target the view fills, in pixels from the top-left corner.
        float left = 0, top = 0, width = 1, height = 1;
        Vec3 sunView, upView;
    };
    struct ClipVertex {
        Vec3 p;
        SDL_Color c;
    };
    // The sky's bands over the whole pixels of a view's area.
    struct Sky {
        SDL_Color top{}, bottom{};
        float horizon = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Sky& o) const {
            auto same = [](SDL_Color a, SDL_Color b) {
                return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
            };
            return same(top, o.top) && same(bottom, o.bottom) && horizon == o.horizon &&
                   x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
        }
    };

    static Sky SkyOf(const Camera& camera, const ViewSetup& s);
    static void DrawSky(SDL_Renderer* renderer, const Sky& sky);
    // Sky and ground layer of the first camera, from the kept picture when it still holds.
    // Returns how many of the sorted triangles that drew.
    size_t PaintBackdrop(SDL_Renderer* renderer, const Sky& sky, int width, int height);
    bool BackdropStillHolds(const Sky& sky, size_t groundCount, int width, int height) const;
    void Gather(GameObject& object);
    void AddMesh(const ViewSetup& s, const MeshRenderer& renderer);
    // AddMesh, or a copy of the triangles it made last frame from the same inputs.
    void AddMeshOrReuse(const ViewSetup& s, const MeshRenderer& renderer, size_t camera);
    void AddShadow(const ViewSetup& s, Vec3 centre, Vec2 radii, float alpha, const void* source);
    void Describe(FrameDamage& damage, const Pass& pass, size_t camera);
    void AddParticles(const ViewSetup& s, const ParticleSystem& system);
    // Clips a view-space triangle to the view volume and adds what is left.
    void AddViewTriangle(const ViewSetup& s, const ClipVertex (&v)[3], float objectDepth,
                         float depth, Layer layer);
    void Sort(size_t begin, size_t end);
    // Draws sorted triangles [from, to).
    void Submit(SDL_Renderer* renderer, size_t from, size_t to, const PixelBox* box = nullptr);
    struct Bounds {
        float x0, y0, x1, y1;  // pixels, y down
    };
    static Bounds BoundsOf(const Tri& t);
    // Whether triangle `tri` lies wholly outside the box.
    bool Outside(uint32_t tri, const PixelBox& box) const;
    static Vec2 Project(const ViewSetup& s, Vec3 view);
    SDL_Texture* SpriteTexture(SDL_Renderer* renderer, int which);

    MeshCache meshes_;
    std::vector<const MeshRenderer*> renderers_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<Tri> tris_;
    // What each object's triangles were made from last frame and where they lie in lastTris_.
    struct Made {
        uint64_t inputs;
        uint32_t begin, end;
    };
    std::vector<Tri> lastTris_;
    std::unordered_map<uint64_t, Made> made_, lastMade_;  // by object and camera
    std::vector<DrawKey> keys_;
    DrawOrderScratch sortScratch_;
    std::vector<uint32_t> order_;
    std::vector<Bounds> bounds_;  // of each of tris_
    // What decides a triangle's or sprite's pixels and place in the order, packed without
    // padding so a piece's records are fingerprinted with one pass over their bytes.
    struct TriPrint {
        SDL_Vertex v[3];  // a sprite: v[0].color only, the rest zero
        SDL_FRect dst;    // sprites only
        float objectDepth, depth, groundTop, groundArea;
        int32_t sprite, layer, blend;
    };
    static_assert(sizeof(TriPrint) == sizeof(SDL_Vertex) * 3 + sizeof(SDL_FRect) + 7 * 4,
                  "a record's bytes must all be its values");
    std::vector<TriPrint> prints_;  // one piece's records, for its fingerprint
    std::vector<SDL_Vertex> vertices_;
    std::vector<Vec3> viewPositions_;
    std::vector<ClipVertex> poly_, tmp_;
    SDL_Texture* sprites_[SPRITE_COUNT] = {};
    size_t drawn_ = 0;
    size_t drawCalls_ = 0;
    // The kept sky and ground, and what they were drawn from.
    bool cacheBackdrop_ = true;
    bool backdropReused_ = false;
    bool backdropWanted_ = false;  // a frame has been painted: the next may keep its backdrop
    SDL_Texture* backdrop_ = nullptr;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    Sky backdropSky_;
    std::vector<SDL_Vertex> backdropGround_;
    float groundTop_ = 0, groundArea_ = 0;  // of the mesh being added
    const void* source_ = nullptr;          // of the triangles being added
    std::vector<Pass> passes_;
    Sky sky_;  // of the first camera
    int width_ = 0, height_ = 0;
};

}  // namespace mb
