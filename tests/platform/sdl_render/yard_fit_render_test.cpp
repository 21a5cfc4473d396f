// The main yard rendered at window sizes a player may have: the 3D view fills the canvas's
// letterbox, so the cow is whole, in the same place of the picture and tappable at every size.
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/mesh_builder.h"
#include "render_fixture.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

struct WindowSize {
    int w, h;
};
constexpr WindowSize SIZES[] = {{400, 1000}, {540, 960}, {1080, 1920}, {1280, 720}};
// Parts whose middles are probed; each shows one flat colour there.
constexpr const char* PROBES[] = {"Cow_Body", "Snout", "Skull", "Cow_Udder", "Hay_Roll"};

class YardFitTest : public RenderTest {
  protected:
    YardFitTest() {
        engine.Module<Runtime>().UseManualClock(*DateTime::FromParts(2026, 5, 4, 10, 0, 0));
        RegisterMainScene(engine);
        engine.LoadSceneNow(MAIN_SCENE);
        // The start; no frame runs between the renders, so every size sees the same pose.
        for (int i = 0; i < 2; ++i) engine.RunFrame(1.0f / 60.0f);
    }

    Camera& Cam() { return *Camera::Main(engine); }
    // A world point as a pixel of the frame (y down), by the camera's own mapping.
    Vec2 PixelOf(Vec3 world) {
        const Vec3 s = Cam().WorldToScreenPoint(world);
        return {s.x, static_cast<float>(frame->h) - s.y};
    }
    // The pixel as a fraction of the drawn area.
    static Vec2 InArea(Vec2 px, const Rect& area) {
        return {(px.x - area.x) / area.width, (px.y - area.y) / area.height};
    }
    // The screen box of every mesh under the object, as fractions of the drawn area of the last
    // frame (0-1 inside it).
    Rect Bounds(const char* object) {
        std::vector<MeshRenderer*> parts;
        engine.Find(object)->GetComponentsInChildren(parts, false);
        EXPECT_FALSE(parts.empty()) << object;
        const Rect area = CanvasMapping::For(frame->w, frame->h).Area();
        Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        for (const MeshRenderer* r : parts) {
            const Mesh& mesh = meshes_.Get(*r);
            const Mat4& world = r->GetTransform().LocalToWorld();
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{(i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                  (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                  (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z};
                const Vec2 p = InArea(PixelOf(world.MultiplyPoint(corner)), area);
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    MeshCache meshes_;
};

TEST_F(YardFitTest, TheCowAndTheFarmerStayWholeAndInPlaceAtEveryWindowSize) {
    Render(1080, 1920);
    const Rect reference = Bounds("Cow");
    for (const WindowSize size : SIZES) {
        Render(size.w, size.h);
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
        for (const char* name : {"Cow", "Uncle", "Chest"}) {
            const Rect b = Bounds(name);
            EXPECT_GE(b.x, 0) << name << " at " << at;
            EXPECT_GE(b.y, 0) << name << " at " << at;
            EXPECT_LE(b.x + b.width, 1) << name << " at " << at;
            EXPECT_LE(b.y + b.height, 1) << name << " at " << at;
        }
        // The same framing as the reference: neither zoomed in nor shifted.
        const Rect cow = Bounds("Cow");
        EXPECT_NEAR(cow.x, reference.x, 0.01f) << at;
        EXPECT_NEAR(cow.width, reference.width, 0.01f) << at;
        EXPECT_NEAR(cow.y, reference.y, 0.01f) << at;
        EXPECT_NEAR(cow.height, reference.height, 0.01f) << at;
    }
}

TEST_F(YardFitTest, EveryWindowSizeShowsTheSamePictureScaled) {
    // The colours at the probes' places in the reference frame...
    Render(1080, 1920);
    const Rect reference = CanvasMapping::For(1080, 1920).Area();
    std::vector<Vec2> places;
    std::vector<Rgb> colours;
    for (const char* name : PROBES) {
        const Vec2 px = PixelOf(engine.Find(name)->GetTransform().Position());
        places.push_back(InArea(px, reference));
        colours.push_back(Pixel(px));
    }
    // ...are found at the same places of the drawn area at every other size.
    for (const WindowSize size : SIZES) {
        Render(size.w, size.h);
        const Rect area = CanvasMapping::For(size.w, size.h).Area();
        for (size_t i = 0; i < places.size(); ++i) {
            const Vec2 px{area.x + places[i].x * area.width, area.y + places[i].y * area.height};
            EXPECT_TRUE(Near(Pixel(px), colours[i], 12))
                << PROBES[i] << " at " << size.w << "x" << size.h << ": " << Pixel(px) << " vs "
                << colours[i];
        }
    }
}

TEST_F(YardFitTest, ATapOnTheDrawnHeadHitsTheHeadAtEveryWindowSize) {
    const Vec3 head = engine.Find("Collider_Head")->GetComponent<Collider>()->BoundsCenter();
    for (const WindowSize size : SIZES) {
        engine.Module<Screen>().SetSize(size.w, size.h);
        const Vec3 s = Cam().WorldToScreenPoint(head);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(engine, Cam().ScreenPointToRay({s.x, s.y}), 1000, hit));
        EXPECT_EQ(hit.collider->GetGameObject().Name(), "Collider_Head") << size.w << "x" << size.h;
    }
}

}  // namespace
}  // namespace mb
