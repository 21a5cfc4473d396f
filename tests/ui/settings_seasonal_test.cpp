// The seasonal decoration in the real main scene (snow and clock through their buttons), and
// the small self-running decoration components on a bare engine.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/particles.h"
#include "platform/engine/screen.h"
#include "ui/seasonal_content.h"
#include "ui/seasonal_decoration.h"
#include "ui/settings_fixture.h"

namespace mb {
namespace {

using SN = SeasonalNames;

class SettingsSeasonalTest : public SettingsSceneTest {
  protected:
    ChristmasManager& Manager() { return *Object(SN::PANEL).GetComponent<ChristmasManager>(); }
    // A missing snow object counts as off, just like an inactive one.
    bool SnowOn() {
        GameObject* snow = Manager().snowObj.Get();
        return snow != nullptr && snow->ActiveSelf();
    }
    // Compares the status image with the manager's own "on" texture, so the check follows whatever
    // picture is assigned there.
    bool SnowStatusOn() { return Manager().imageStatusSnow->texture == Manager().textureOn; }
};

TEST_F(SettingsSeasonalTest, SnowRestsThreeSecondsAfterSwitchingOnButNotAfterSwitchingOff) {
    StartScene();
    EXPECT_FALSE(SnowOn());
    EXPECT_FALSE(SnowStatusOn());

    Press(SN::BUTTON_SNOW);
    EXPECT_TRUE(SnowOn());
    EXPECT_TRUE(SnowStatusOn());
    EXPECT_EQ(Manager().imageIconSnow->color, Manager().colorSnowButtonDisabled);
    // Particles appear only as simulated time passes, so the count is read after half a second.
    Seconds(0.5);
    EXPECT_GT(Manager().snowObj->GetComponent<ParticleSystem>()->ParticleCount(), 0u);

    // A second press within the three seconds is ignored.
    Seconds(1.0);
    Press(SN::BUTTON_SNOW);
    EXPECT_TRUE(SnowOn());

    // The ignored press came about 1.5 seconds after switching on, so waiting the full rest from
    // here ends near 4.5 seconds, well past the three.
    Seconds(ChristmasManager::DISABLED_TIME);
    EXPECT_EQ(Manager().imageIconSnow->color, Manager().colorSnowButtonEnabled);
    Press(SN::BUTTON_SNOW);
    EXPECT_FALSE(SnowOn());
    EXPECT_FALSE(SnowStatusOn());
    EXPECT_EQ(Manager().imageIconSnow->color, Manager().colorSnowButtonEnabled);
    // No rest after switching off: the very next press switches on again.
    Press(SN::BUTTON_SNOW);
    EXPECT_TRUE(SnowOn());
}

TEST_F(SettingsSeasonalTest, TheClockTogglesAndMovesBetweenItsTwoPlaces) {
    StartScene();
    ChristmasManager& m = Manager();
    RectTransform& clock = *m.transformChristmasClock.Get();
    // A copy, not a reference, so it keeps the starting place while the clock moves.
    const Vec2 home = clock.anchoredPosition;
    EXPECT_EQ(m.anchoredPositionClockFirst, home);
    EXPECT_FALSE(clock.GetGameObject().ActiveSelf());

    Press(SN::BUTTON_CHRISTMAS_CLOCK);
    EXPECT_TRUE(clock.GetGameObject().ActiveSelf());
    EXPECT_EQ(m.imageStatusClock->texture, m.textureOn);
    Press(SN::BUTTON_CLOCK_UP);
    EXPECT_EQ(clock.anchoredPosition, m.anchoredPositionClock);
    // Without this check, two equal places would let both moves pass although nothing moved.
    EXPECT_NE(m.anchoredPositionClock, home);
    Press(SN::BUTTON_CLOCK_DOWN);
    EXPECT_EQ(clock.anchoredPosition, home);

    Press(SN::BUTTON_CHRISTMAS_CLOCK);
    EXPECT_FALSE(clock.GetGameObject().ActiveSelf());
    EXPECT_EQ(m.imageStatusClock->texture, m.textureOff);
}

TEST_F(SettingsSeasonalTest, SeasonalButtonsBypassTheDispatcher) {
    StartScene();
    // Only sounds played from here on count, so anything heard during the scene's start is left
    // out. Other clips are allowed; "click" is the one that must not appear.
    const size_t from = PlayedCount();
    Press(SN::BUTTON_SNOW);
    for (size_t i = from; i < PlayedCount(); ++i) EXPECT_NE(Played(i).clip, "click");
}

// --- Safe area ---

class SafeAreaTest : public ::testing::Test {
  protected:
    // A bare engine with a 1000 x 2000 screen, so the expected anchors are simple fractions. Both
    // panels go into the component's list, because a change has to reach each of them.
    SafeAreaTest() {
        engine.Module<Screen>().SetSize(1000, 2000);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (RectTransform** p : {&a, &b}) {
            *p = &canvas.CreateChild("Panel").AddComponent<RectTransform>();
            (*p)->Stretch();
        }
        bounds = &canvas.AddComponent<SetCanvasBounds>();
        bounds->panels = {a, b};
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    // Owns the canvas and the panels; the pointers below are valid only as long as it lives.
    Engine engine;
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
    SetCanvasBounds* bounds = nullptr;
};

TEST_F(SafeAreaTest, PanelsAreRefittedOnlyWhenTheSafeAreaChanges) {
    Frame();
    EXPECT_EQ(a->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(a->anchorMax, (Vec2{1, 1}));

    // A notch at the top and a gesture bar at the bottom.
    engine.Module<Screen>().safeArea = {0, 100, 1000, 1800};
    Frame();
    for (RectTransform* p : {a, b}) {
        // The anchors are the safe area divided by the screen size: the bottom is 100 / 2000 =
        // 0.05 and the top (100 + 1800) / 2000 = 0.95. The full width gives 0 and 1.
        EXPECT_FLOAT_EQ(p->anchorMin.y, 0.05f);
        EXPECT_FLOAT_EQ(p->anchorMax.y, 0.95f);
        EXPECT_FLOAT_EQ(p->anchorMin.x, 0.0f);
        EXPECT_FLOAT_EQ(p->anchorMax.x, 1.0f);
    }

    // Unchanged: the panels are left alone (an anchor moved by hand stays where it is).
    a->anchorMin = {0.3f, 0.3f};
    Frame();
    Frame();
    EXPECT_EQ(a->anchorMin, (Vec2{0.3f, 0.3f}));

    // Turned to landscape with the notch on the left.
    engine.Module<Screen>().SetSize(2000, 1000);
    engine.Module<Screen>().safeArea = {100, 0, 1900, 1000};
    // Size and safe area are both set before this frame, so the panels are fitted once to the
    // final pair. The hand-moved anchor is overwritten now: 100 / 2000 = 0.05 on the left and (100
    // + 1900) / 2000 = 1 on the right.
    Frame();
    EXPECT_FLOAT_EQ(a->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(a->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(b->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(b->anchorMax.y, 1.0f);
}

// --- Rays and timed removal ---

TEST(SeasonalComponents, RaysTurnAboutTheirForwardAxisBySpeedTimesFrameTime) {
    // Each direction gets its own engine, so the rotation starts from zero both times.
    for (bool left : {true, false}) {
        Engine engine;
        GameObject& rays = engine.CreateObject("Rays");
        RaysRotation& r = rays.AddComponent<RaysRotation>();
        r.speed = 30;
        r.left = left;
        // 60 frames of 1/60 second at speed 30 add up to 30 degrees, positive for left and
        // negative otherwise.
        for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
        // Turning the x axis and taking its angle in the xy plane gives the signed rotation;
        // 57.2958 converts radians to degrees. A z of zero confirms that the turn stays in that
        // plane.
        const Vec3 right = rays.GetTransform().Rotation() * Vec3{1, 0, 0};
        const float degrees = std::atan2(right.y, right.x) * 57.2958f;
        EXPECT_NEAR(degrees, left ? 30.0f : -30.0f, 0.05f) << left;
        EXPECT_NEAR(right.z, 0.0f, 1e-5f);
    }
}

TEST(SeasonalComponents, DestroyObjRemovesItsObjectAfterItsTime) {
    Engine engine;
    GameObject& puff = engine.CreateObject("Puff");
    puff.AddComponent<DestroyObj>().time = 0.5f;
    Handle<GameObject> handle(&puff);
    // 27 frames are 0.45 seconds, just short of the 0.5 set above; the 6 after them make 0.55. The
    // three frames of margin on either side keep rounding in the summed frame times from deciding
    // the result.
    for (int i = 0; i < 27; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(handle.Alive());
    for (int i = 0; i < 6; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(handle.Alive());
}

}  // namespace
}  // namespace mb
