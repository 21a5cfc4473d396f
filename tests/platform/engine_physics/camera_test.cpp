/*
 * Checks how a Camera maps pixels to world space and back, how it fits its view into a letterbox,
 * and which camera counts as the main one. Cameras are placed through MakeCamera in the shared
 * physics scene, and most expected values come from trigonometry on the camera's transform rather
 * than from other camera calls. Tests that need another screen size set it on the Screen module
 * before projecting, since the mapping depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/screen.h"

namespace mb {
namespace {

using testing::PhysicsScene;

class CameraTest : public PhysicsScene {
  protected:
    // Nothing here sets a field of view, so the tan(30 degrees) in the tests relies on the
    // camera's default being 60 degrees vertically.
    Camera& MakeCamera(const std::string& name, Vec3 position, Vec3 euler) {
        GameObject& o = Make(name, position);
        o.GetTransform().SetLocalEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, RaysLeaveThroughThePixelTheyAreCastFrom) {
    // Off the origin and turned on two axes, so mixing up world and camera axes would show.
    Camera& cam = MakeCamera("Cam", {1, 2, -10}, {20, 30, 0});
    Transform& t = cam.GetTransform();
    Ray centre = cam.ScreenPointToRay({540, 960});
    EXPECT_TRUE(ApproxEqual(centre.direction, t.Forward()));
    // Rays start on the near plane, not at the camera's position.
    EXPECT_TRUE(ApproxEqual(centre.origin, t.Position() + t.Forward() * cam.nearClip));

    // Edges of a 1080 x 1920 screen, as directions in the camera's own axes.
    const float up = std::tan(30 * DEG2RAD), side = up * 1080.0f / 1920.0f;
    // At depth 1 the half-height is tan(30 degrees) = 0.577 and the half-width 0.577 * 0.5625 =
    // 0.325. Pixel y grows upwards, so {0, 0} is the bottom left corner.
    struct Case {
        Vec2 pixel;
        Vec3 cameraDir;
    } cases[] = {
        {{540, 1920}, {0, up, 1}},
        {{0, 0}, {-side, -up, 1}},
        {{1080, 960}, {side, 0, 1}},
    };
    for (const Case& c : cases) {
        Ray r = cam.ScreenPointToRay(c.pixel);
        EXPECT_TRUE(ApproxEqual(r.direction, t.Rotation() * c.cameraDir.Normalized()))
            << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    engine.Module<Screen>().SetSize(800, 600);
    Camera& cam = MakeCamera("Cam", {-3, 5, 2}, {35, -120, 0});
    Transform& t = cam.GetTransform();
    // x and y are pixels; z is the depth along the camera's forward axis, not the distance along
    // the ray.
    const Vec3 points[] = {{0, 0, 1}, {800, 600, 50}, {123.5f, 456.25f, 7}, {400, 300, 0.3f}};
    for (Vec3 p : points) {
        Vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(p));
        EXPECT_TRUE(ApproxEqual(back, p, 2e-3f)) << p.x << "," << p.y << "," << p.z;
    }
    EXPECT_TRUE(ApproxEqual(cam.WorldToScreenPoint(t.Position() + t.Forward() * 5), {400, 300, 5}));
    // The right screen edge at depth 5 sits tan(fov / 2) * aspect * 5 to the camera's right.
    float halfWidth = std::tan(30 * DEG2RAD) * (800.0f / 600.0f) * 5;
    // The half-width at depth 5 is 0.577 * 1.333 * 5 = 3.85, which must land on pixel x = 800.
    Vec3 edge = cam.WorldToScreenPoint(t.Position() + t.Forward() * 5 + t.Right() * halfWidth);
    EXPECT_TRUE(ApproxEqual(edge, {800, 300, 5}, 1e-2f));
    EXPECT_GT(cam.WorldToScreenPoint(t.Position() + t.Forward() * 5 + t.Up()).y, 300);

    // The matrices agree with the point mapping.
    Vec3 world{1, 2, 3};
    // The view matrix applies first, then the projection. MultiplyPoint must divide by w for the
    // result to be in the -1 to 1 range used below.
    Vec3 ndc = (cam.ProjectionMatrix() * cam.ViewMatrix()).MultiplyPoint(world);
    Vec3 screen = cam.WorldToScreenPoint(world);
    // Maps -1 to 1 onto 0 to 800, so ndc.x = 0 lands on 400, the middle of the screen.
    EXPECT_NEAR((ndc.x + 1) * 400, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 300, screen.y, 1e-2f);
}

TEST_F(CameraTest, ACameraFittedToTheCanvasMapsOntoTheLetterboxAtEverySize) {
    Camera& cam = MakeCamera("Cam", {1, 2, -10}, {10, 20, 0});
    cam.fitCanvas = true;
    Transform& t = cam.GetTransform();
    // Both extents come from the reference shape, not the window, so they hold for every size
    // below.
    const float up = std::tan(30 * DEG2RAD), side = up * 1080.0f / 1920.0f;
    // The letterbox of the 1080 x 1920 reference: bars above and below, or left and right.
    struct Case {
        // At 400 x 1000 the scale is 400 / 1080, so the box is 711.1 high with bars of 144.4 above
        // and below. At 1280 x 720 the scale is 720 / 1920 = 0.375, so the box is 405 wide and
        // starts at x = 437.5.
        int w, h;
        Rect box;
    } cases[] = {
        {400, 1000, {0, 1000 / 2.0f - 1920 * (400 / 1080.0f) / 2, 400, 1920 * (400 / 1080.0f)}},
        {1280, 720, {640 - 1080 * 0.375f / 2, 0, 1080 * 0.375f, 720}},
        {1080, 1920, {0, 0, 1080, 1920}}};
    for (const Case& c : cases) {
        // The same camera is kept across sizes, so its rectangle has to follow the new screen
        // size.
        engine.Module<Screen>().SetSize(c.w, c.h);
        const Rect r = cam.PixelRect();
        EXPECT_NEAR(r.x, c.box.x, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.box.y, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.box.width, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.box.height, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR(cam.Aspect(), 1080.0f / 1920.0f, 1e-4f);
        // The view's corners sit on the letterbox's corners, whatever the window.
        const Vec3 topRight = t.Position() + t.Rotation() * Vec3{side * 5, up * 5, 5};
        EXPECT_TRUE(ApproxEqual(cam.WorldToScreenPoint(topRight),
                                {r.x + r.width, r.y + r.height, 5}, 1e-2f))
            << c.w << "x" << c.h;
        // This is the corner of the letterbox, which differs from the window's {0, 0} when there
        // are bars.
        const Vec2 corner{r.x, r.y};
        EXPECT_TRUE(ApproxEqual(cam.ScreenPointToRay(corner).direction,
                                t.Rotation() * Vec3{-side, -up, 1}.Normalized()))
            << c.w << "x" << c.h;
    }
}

TEST_F(CameraTest, MainIsTheLatestTaggedActiveCamera) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera& plain = MakeCamera("Plain", {}, {});
    Camera& older = MakeCamera("Older", {}, {});
    older.GetGameObject().SetTag("MainCamera");
    Camera& newer = MakeCamera("Newer", {}, {});
    newer.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(engine), &newer);
    // Disabling the component and, below, deactivating the object must each take a tagged camera
    // out of the choice.
    newer.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &older);
    older.GetGameObject().SetActive(false);
    // With no usable tagged camera left, Main falls back to an untagged one.
    EXPECT_EQ(Camera::Main(engine), &plain);
    Camera& later = MakeCamera("Later", {}, {});
    EXPECT_EQ(Camera::Main(engine), &plain);  // the first one, not the latest
    plain.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &later);
}

}  // namespace
}  // namespace mb
