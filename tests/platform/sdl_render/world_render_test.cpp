// The 3D pass read back from real frames, and the primitive meshes it draws.
#include <cmath>

#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/particles.h"
#include "platform/sdl/mesh_builder.h"
#include "platform/sdl/render_world.h"
#include "render_fixture.h"

namespace mb {
namespace {

constexpr int W = 400, H = 600;
constexpr Color RED{0.9f, 0.1f, 0.1f, 1};
constexpr Color BLUE{0.1f, 0.2f, 0.9f, 1};
constexpr Color SKY = Color::Rgb(120, 200, 240);

class WorldTest : public RenderTest {
  protected:
    WorldTest() {
        engine.Module<Screen>().SetSize(W, H);
        GameObject& o = engine.CreateObject("Cam");
        o.GetTransform().SetLocalPosition({0, 1, -6});
        camera = &o.AddComponent<Camera>();
        camera->backgroundColor = SKY;
    }
    MeshRenderer& Add(Primitive p, Color c, Vec3 position, Vec3 scale = {1, 1, 1},
                      Vec3 euler = {}) {
        GameObject& o = engine.CreateObject("Mesh");
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalScale(scale);
        o.GetTransform().SetLocalEulerAngles(euler);
        return o.AddComponent<MeshRenderer>(p, c);
    }
    // Where a world point lands in the frame (y down), by the camera's own mapping.
    Vec2 Project(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(H) - s.y};
    }
    static bool Reddish(Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }

    Camera* camera = nullptr;
};

TEST_F(WorldTest, BoxCoversItsProjectedCentreShadedBySunAndNothingFarAway) {
    Add(Primitive::Box, RED, {0.8f, 0.5f, 0}).castShadow = false;
    Render(W, H);
    // The centre of the box's front face faces the camera along -Z.
    const float light = SunLight({0, 0, -1});
    const Color lit{std::min(1.0f, RED.r * light), RED.g * light, RED.b * light, 1};
    const Rgb centre = Pixel(Project({0.8f, 0.5f, -0.5f}));
    EXPECT_TRUE(Near(centre, ToRgb(lit), 2)) << centre << " vs " << ToRgb(lit);
    EXPECT_FALSE(Reddish(Pixel(Project({-1.5f, 0.5f, 0})))) << "left of the box";
    EXPECT_FALSE(Reddish(Pixel(Project({0.8f, 2.0f, 0})))) << "above the box";
    // Lit top and unlit side: the top of the box is brighter than its front.
    camera->GetTransform().SetLocalPosition({0, 4, -5});
    camera->GetTransform().SetLocalEulerAngles({35, 0, 0});
    Render(W, H);
    EXPECT_GT(Pixel(Project({0.8f, 1.0f, 0})).r, Pixel(Project({0.8f, 0.5f, -0.5f})).r);
}

TEST_F(WorldTest, SkyRunsFromTheBackgroundColourDownToALighterHorizon) {
    Render(W, H);
    EXPECT_TRUE(Near(Pixel(W / 2, 0), ToRgb(SkyTop(SKY)), 2)) << Pixel(W / 2, 0);
    // A level camera has its horizon across the middle; below it the horizon colour stays.
    EXPECT_TRUE(Near(Pixel(W / 2, H - 1), ToRgb(SkyHorizon(SKY)), 2));
    const Rgb mid = Pixel(W / 2, H / 4);
    EXPECT_GT(mid.r, Pixel(W / 2, 0).r);
    EXPECT_LT(mid.r, Pixel(W / 2, H - 1).r);
}

TEST_F(WorldTest, NearerObjectsCoverFartherOnesWhateverTheirOrder) {
    // Created near first, far second: the sort must undo the creation order.
    Add(Primitive::Box, BLUE, {0.5f, 1.5f, -2}, {0.5f, 0.5f, 0.5f}).castShadow = false;
    Add(Primitive::Box, RED, {0, 1, 2}, {3, 3, 0.5f}).castShadow = false;
    // A door laid on a wall: a thin box on the near face of a bigger one.
    Add(Primitive::Box, RED, {-0.6f, 0.1f, 0}, {1.2f, 1.2f, 1}).castShadow = false;
    Add(Primitive::Box, BLUE, {-0.8f, 0, -0.52f}, {0.4f, 0.7f, 0.05f}).castShadow = false;
    Render(W, H);
    auto bluish = [](Rgb c) { return c.b > 100 && c.b > 2 * c.r; };
    EXPECT_TRUE(bluish(Pixel(Project({0.5f, 1.5f, -2.25f}))));
    EXPECT_TRUE(Reddish(Pixel(Project({-1.2f, 2.2f, 1.75f})))) << "the far box around it";
    EXPECT_TRUE(Reddish(Pixel(Project({-0.2f, 0.5f, -0.5f})))) << "the wall beside the door";
    for (Vec3 p :
         {Vec3{-0.8f, 0, -0.55f}, Vec3{-0.65f, 0.25f, -0.55f}, Vec3{-0.95f, -0.25f, -0.55f}})
        EXPECT_TRUE(bluish(Pixel(Project(p)))) << "door at " << p.x << "," << p.y;
}

TEST_F(WorldTest, TrianglesCrossingTheNearPlaneAreClippedNotMirrored) {
    // A long wall to the right running from behind the camera far ahead.
    Add(Primitive::Box, RED, {1.5f, 1, 0}, {0.2f, 1.2f, 30}).castShadow = false;
    Render(W, H);
    EXPECT_GT(Count(W / 2 + 20, 0, W, H, Reddish), 1000);
    EXPECT_EQ(Count(0, 0, W / 2, H, Reddish), 0) << "parts behind the camera would land here";
}

TEST_F(WorldTest, BlobShadowDarkensTheGroundUnderARaisedObject) {
    camera->GetTransform().SetLocalPosition({0, 5, -6});
    camera->GetTransform().SetLocalEulerAngles({40, 0, 0});
    const Color grass = Color::Rgb(120, 200, 90);
    Add(Primitive::Plane, grass, {0, 0, 0}, {20, 1, 20}).castShadow = false;
    MeshRenderer& ball = Add(Primitive::Sphere, RED, {2, 1.5f, 2}, {1, 1, 1});
    // Look beside the ball's own pixels: the shadow's centre is hidden by the ball from up here,
    // so probe the part of the blob nearer the camera than the ball's foot.
    const Vec2 underNear = Project({2, 0, 1.75f});
    const Vec2 elsewhere = Project({-2, 0, 1.75f});
    Render(W, H);
    const Rgb shaded = Pixel(underNear), open = Pixel(elsewhere);
    EXPECT_LT(shaded.g + 20, open.g) << shaded << " vs " << open;
    ball.castShadow = false;
    Render(W, H);
    EXPECT_EQ(Pixel(underNear), open);
}

TEST_F(WorldTest, SeeThroughMeshesBlendAndHiddenOnesDoNotDraw) {
    MeshRenderer& unlit = Add(Primitive::Box, {1, 0, 0, 0.5f}, {0, 1, 0}, {2, 2, 2});
    unlit.unlit = true;
    unlit.castShadow = false;
    unlit.SetEnabled(false);
    Render(W, H);
    const Vec2 probe = Project({0, 1, -1});
    const Rgb behind = Pixel(probe);
    EXPECT_FALSE(Reddish(behind)) << "a disabled renderer draws nothing";

    unlit.SetEnabled(true);
    Render(W, H);
    const Rgb got = Pixel(probe);
    // Half of pure red over the sky there: only the near face (back faces are culled).
    EXPECT_NEAR(got.r, (255 + behind.r) / 2, 2);
    EXPECT_NEAR(got.g, behind.g / 2, 2);
    EXPECT_NEAR(got.b, behind.b / 2, 2);

    unlit.GetGameObject().SetActive(false);
    Render(W, H);
    EXPECT_EQ(Pixel(probe), behind) << "nor does an inactive object";
}

TEST_F(WorldTest, ParticlesShowAtTheirPositions) {
    GameObject& o = engine.CreateObject("Puff");
    o.GetTransform().SetLocalPosition({-1, 1.5f, 0});
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.shape.type = ParticleShapeType::Point;
    ps.main.startSpeed = 0;
    ps.main.startSize = 0.4f;
    ps.main.startColor = {1, 0, 1, 1};
    ps.main.simulationSpace = SimulationSpace::World;
    ps.Emit(5);
    ASSERT_EQ(ps.ParticleCount(), 5u);
    Render(W, H);
    auto magenta = [](Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; };
    EXPECT_TRUE(magenta(Pixel(Project({-1, 1.5f, 0}))));
    EXPECT_FALSE(magenta(Pixel(Project({1, 1.5f, 0}))));
}

// --- Meshes ---

// Signed volume by the divergence theorem: positive only when every face winds outwards and the
// surface is closed.
float Volume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        v += Dot(a, Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(MeshBuilderTest, PrimitivesAreClosedOutwardWoundAndUnitSized) {
    const float ring = PI * (0.25f - 0.3f * 0.3f) * (90.0f / 360.0f);
    const struct {
        const char* name;
        Mesh mesh;
        float volume, tolerance;
    } cases[] = {
        {"box", BuildMesh(Primitive::Box), 1, 1e-4f},
        {"sphere", BuildMesh(Primitive::Sphere), PI / 6, 0.06f},
        {"cylinder", BuildMesh(Primitive::Cylinder), PI / 4, 0.03f},
        {"cone", BuildMesh(Primitive::Cone), PI / 12, 0.01f},
        {"hexagon prism", BuildMesh(Primitive::HexPrism), 3 * std::sqrt(3.0f) / 8, 1e-4f},
        {"ring arc", BuildMesh(Primitive::RingArc, 0.3f, 0, 90), ring, 0.01f},
        {"full ring", BuildMesh(Primitive::RingArc, 0.2f, 10, 360), PI * (0.25f - 0.04f), 0.02f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Volume(c.mesh), c.volume, c.tolerance) << c.name;
        for (const Vec3& p : c.mesh.positions) {
            EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f) << c.name;
            EXPECT_LE(std::fabs(p.y), 0.5f + 1e-5f) << c.name;
            EXPECT_LE(std::fabs(p.z), 0.5f + 1e-5f) << c.name;
        }
    }
    const Mesh plane = BuildMesh(Primitive::Plane);
    ASSERT_EQ(plane.TriangleCount(), 2u);
    for (size_t i = 0; i < 6; i += 3) {
        const Vec3 a = plane.positions[plane.indices[i]], b = plane.positions[plane.indices[i + 1]],
                   c = plane.positions[plane.indices[i + 2]];
        EXPECT_GT(Cross(b - a, c - a).y, 0) << "the plane faces +Y";
    }
}

TEST(MeshBuilderTest, RingArcSpansItsAnglesFromPlusZTowardsPlusX) {
    // 0..90 degrees: the quarter between +Z and +X only.
    const Mesh m = BuildMesh(Primitive::RingArc, 0.3f, 0, 90);
    for (const Vec3& p : m.positions) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.z, -1e-5f);
    }
    const Mesh turned = BuildMesh(Primitive::RingArc, 0.3f, 180, 90);
    for (const Vec3& p : turned.positions) {
        EXPECT_LE(p.x, 1e-5f);
        EXPECT_LE(p.z, 1e-5f);
    }
}

TEST(MeshBuilderTest, CacheKeepsOneMeshPerPrimitiveAndParameters) {
    MeshCache cache;
    MeshRenderer a(Primitive::Box, {}), b(Primitive::Box, {}), arc(Primitive::RingArc, {});
    b.innerRadius = 0.1f;  // not a parameter of a box
    EXPECT_EQ(&cache.Get(a), &cache.Get(b));
    cache.Get(arc);
    arc.arcDegrees = 120;
    const Mesh& wider = cache.Get(arc);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_GT(wider.TriangleCount(), BuildMesh(Primitive::RingArc, 0.3f, 0, 90).TriangleCount());
    for (int i = 0; i < 1000; ++i) {
        arc.arcDegrees = 10 + static_cast<float>(i) * 0.3f;
        cache.Get(arc);
    }
    EXPECT_LE(cache.Size(), MeshCache::MAX_ENTRIES);
}

}  // namespace
}  // namespace mb
