// The 3D pass: every active camera's view of the mesh renderers and particles, flat shaded by one
// sun, over a sky gradient. The SDL renderer has no depth buffer, so all triangles of a frame are
// sorted back to front: flat things lying on the ground (top at most GROUND_TOP above y = 0)
// first, then the blob shadows, then solid objects, then see-through ones and particles. Within a
// layer whole objects sort by the depth of their bounds' centre and then by triangle depth, so a
// part laid on a bigger one (a door on a barn, a patch on a cow) stays on top of it; meshes that
// cut deep into each other can still show through.
//
// The sky and whatever of the first camera has stood still a while (the ground, the house, the
// trees) are kept in a texture the size of the target and copied while they stay the same; the
// rest is drawn over that copy. Something still goes into the copy only where nothing drawn
// before it in the order that is not in the copy can touch its pixels: triangles whose pixels do
// not meet may be drawn in any order, so the copy with the rest over it is the same picture a
// full redraw makes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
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
    // Whether the last Paint copied the kept picture instead of drawing it.
    bool BackdropReused() const { return backdropReused_; }
    // Triangles and sprites of the last frame taken from the kept picture.
    size_t KeptTriangles() const { return keptCount_; }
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
        bool settled;        // its object has looked the same for a while
        bool kept;           // drawn in the kept picture, not over it
        bool unchanged;      // its object has looked the same since the kept picture was drawn
        bool copied;         // from last frame's triangles of the same object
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
    // The sky and the kept triangles of the first camera: from the kept picture, drawn into it
    // first when it no longer holds.
    // Returns false where there is no kept picture and everything is to be drawn over the sky.
    bool PaintBackdrop(SDL_Renderer* renderer);
    // Whether the kept picture still holds for the first camera's sorted triangles (marking
    // them), or what goes into a new one.
    void PlanBackdrop(const Pass& pass);
    bool BackdropStillHolds(const Pass& pass);
    // Marks as kept the settled triangles that nothing drawn before them and not kept can touch.
    void ChooseKept(const Pass& pass);
    // Calls visit(cell) for each of `cells` (one per coarse cell of the target) that triangle
    // `tri`, grown by `slack` pixels, may touch, until it returns true.
    template <class Cell, class Visit>
    bool ForEachCell(uint32_t tri, std::vector<Cell>& cells, float slack, Visit visit) const;
    static DrawKey KeyOf(const Tri& t, uint32_t index);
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
    // Draws triangles `order` (indices of tris_, back to front).
    void Submit(SDL_Renderer* renderer, std::span<const uint32_t> order,
                const PixelBox* box = nullptr);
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
        uint32_t steady;  // frames in a row made from the same inputs
    };
    std::vector<Tri> lastTris_;
    std::unordered_map<uint64_t, Made> made_, lastMade_;  // by object and camera
    std::vector<DrawKey> keys_;
    DrawOrderScratch sortScratch_;
    std::vector<uint32_t> order_;
    // The first camera's order split into what the kept picture holds and the rest.
    std::vector<uint32_t> keptOrder_, notKeptOrder_;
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
    // Each piece's fingerprint and bounds, by its damage key, this frame and the last.
    struct Piece {
        uint64_t print;
        PixelBox bounds;
    };
    std::unordered_map<uint64_t, Piece> pieces_, lastPieces_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Vec3> viewPositions_;
    std::vector<ClipVertex> poly_, tmp_;
    SDL_Texture* sprites_[SPRITE_COUNT] = {};
    size_t drawn_ = 0;
    size_t drawCalls_ = 0;
    // The kept picture: the sky and the objects (of the first camera, by key) whose triangles it
    // holds, with what those were made from.
    bool cacheBackdrop_ = true;
    bool backdropReused_ = false;
    bool redrawBackdrop_ = false;  // this frame, before its first copy
    SDL_Texture* backdrop_ = nullptr;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    Sky backdropSky_;
    struct KeptObject {
        uint64_t inputs;
        uint32_t first, count;  // its triangles' flags in keptFlags_: which are kept
    };
    std::unordered_map<uint64_t, KeptObject> keptObjects_, nextKept_;
    std::vector<uint8_t> keptFlags_, nextFlags_;
    size_t keptFound_ = 0;  // of keptObjects_, found unchanged this frame
    bool keptChanged_ = false;
    size_t keptCount_ = 0;
    int framesSinceChosen_ = 0;
    // The first camera's objects this frame: key, inputs and their triangles.
    struct Object {
        uint64_t key, inputs;
        uint32_t begin, end;  // in tris_
    };
    std::vector<Object> objects_;
    std::vector<uint8_t> cells_;  // taken by what is drawn over the kept picture
    // Per cell the key of the last kept triangle that may touch it (index NO_KEY: none).
    std::vector<DrawKey> keptCells_, nextCells_;
    int framesSinceDrawn_ = 0;
    std::vector<uint8_t> keptBefore_;
    int cellColumns_ = 0, cellRows_ = 0;
    float groundTop_ = 0, groundArea_ = 0;  // of the mesh being added
    const void* source_ = nullptr;          // of the triangles being added
    std::vector<Pass> passes_;
    Sky sky_;  // of the first camera
    int width_ = 0, height_ = 0;
};

}  // namespace mb
