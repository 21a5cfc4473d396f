// The egg scene's interface: turning by drags (buttons included) and held arrows, the climbing
// camera, the "+1", the back form, and the physics each scene runs with.
#include "egg_fixture.h"

#include <utility>
#include "egg/camera_controller_egg.h"
#include "egg/player_settings.h"
#include "egg/rotate_level_egg.h"

#include "platform/engine/animator.h"
#include "ui/forms_manager.h"

namespace mb {
namespace {

class EggInterfaceTest : public EggTest {
  protected:
    Vec2 CentreOf(std::string_view name) {
        return ScreenPointOf(*Object(name).GetComponent<RectTransform>());
    }
    float RigY() { return Object(N::CAMERA_RIG).GetTransform().Position().y; }
};

// A drag turns the stack 0.3 degrees per pixel, against the pointer's direction, so 100 px to the
// right gives -30. The button under the press must not swallow the drag.
TEST_F(EggInterfaceTest, APressThatStartsOnAButtonStillTurnsTheStack) {
    StartEgg(0);
    const float before = StackYaw();
    const Vec2 on = CentreOf(N::BUTTON_BACK);
    In().QueuePointerDown(on);
    Frames(1);
    In().QueuePointerMove({on.x + 100, on.y});  // dragged 100 px to the right
    Frames(1);
    EXPECT_NEAR(Wrap(StackYaw() - before), -30, 1e-3f);
    In().QueuePointerUp({on.x + 100, on.y});
    Frames(1);
    EXPECT_NEAR(Wrap(StackYaw() - before), -30, 1e-3f);  // kept after letting go
}

TEST_F(EggInterfaceTest, AHeldArrowTurnsTheStackAsASteadyDragThatWayAndStopsOnRelease) {
    StartEgg(0);
    constexpr int FRAMES = 10;
    for (const auto& [key, way] :
         {std::pair{KeyCode::Left, 1.0f}, std::pair{KeyCode::Right, -1.0f}}) {
        SCOPED_TRACE(way);
        const float before = StackYaw();
        In().QueueKeyHold(key);
        Frames(FRAMES);
        In().QueueKeyRelease(key);
        Frames(1);
        // Pixels per second times seconds times 0.3 degrees per pixel gives one frame's turn. The
        // tolerance is about one such step, so 9 to 11 steps pass and the frame of the press or
        // the release may count or not.
        const float perFrame = RotateLevelEgg::KEY_DRAG_SPEED * engine.DeltaTime() * 0.3f;
        EXPECT_NEAR(Wrap(StackYaw() - before), way * perFrame * FRAMES, perFrame * 1.01f);
        const float after = StackYaw();
        Frames(5);
        EXPECT_NEAR(StackYaw(), after, 1e-4f);
    }
}

TEST_F(EggInterfaceTest, TheTurnIsMeasuredFromWhereTheDragBegan) {
    StartEgg(0);
    Drag(40);  // an earlier turn, so the drag below starts from an angle that is not zero
    const float start = StackYaw();
    const Vec2 p{540, 700};
    In().QueuePointerDown(p);
    Frames(1);
    // The turn is (540 - x) * 0.3, measured from the press: 440 gives 30, 700 gives -48, and 540
    // brings the stack back to 0.
    const struct { float x, turn; } path[] = {{440, 30}, {700, -48}, {540, 0}, {540, 0}};
    for (const auto& step : path) {
        SCOPED_TRACE(step.x);
        In().QueuePointerMove({step.x, p.y});
        // Three frames per position, because a pointer held still must add no further turn.
        Frames(3);
        EXPECT_NEAR(Wrap(StackYaw() - start), step.turn, 1e-3f);
    }
    In().QueuePointerUp(p);
    Frames(1);
    EXPECT_NEAR(Wrap(StackYaw() - start), 0, 1e-3f);
}

TEST_F(EggInterfaceTest, TheCameraClimbsWithTheEggAndNeverComesDown) {
    // This level and seed must build a stack with a turn that clears platforms 0 to 6, or
    // TurnAllAway below returns false. Check that when changing either.
    StartEgg(1, 4);
    const float startY = RigY();
    ClimbOnto(4);
    Seconds(1);
    const float high = RigY();
    EXPECT_GT(high, startY + 3);
    const CameraControllerEgg& rig = *Object(N::CAMERA_RIG).GetComponent<CameraControllerEgg>();
    EXPECT_NEAR(rig.target.y, Game().lastHeight + 2.5f - rig.offset, 1.0f);

    ASSERT_TRUE(TurnAllAway(6));  // the egg falls away
    float lowest = RigY();
    ASSERT_TRUE(RunUntil(
        [&] {
            // Taken on every check, since a dip that recovers before the game ends would not show
            // in a single reading afterwards.
            lowest = std::min(lowest, RigY());
            return Game().gameOver;
        },
        3));
    EXPECT_GE(lowest, high - 1e-4f);
}

TEST_F(EggInterfaceTest, AClimbRaisesAPlusOneThatRisesAndGoes) {
    StartEgg(0);
    ClimbOnto(1);
    GameObject* plus = Find("Plus_Text_Egg(Clone)");
    ASSERT_NE(plus, nullptr);
    // Kept as a number because the object goes away by itself. After more frames it is looked up
    // again by name, as plus may then point to nothing.
    const float y = plus->GetTransform().Position().y;
    EXPECT_NEAR(plus->GetTransform().Position().x - Egg().GetTransform().Position().x, 0.7f, 1e-3f);
    Frames(10);
    ASSERT_NE(Find("Plus_Text_Egg(Clone)"), nullptr);
    EXPECT_GT(Find("Plus_Text_Egg(Clone)")->GetTransform().Position().y, y + 0.1f);
    // No drag follows, so the egg bounces in place, which counts no climb and raises no new text
    // that could be mistaken for this one.
    Seconds(1);
    EXPECT_EQ(Find("Plus_Text_Egg(Clone)"), nullptr);
}

TEST_F(EggInterfaceTest, TheBackFormOpensAndClosesWhileTheGameRunsOn) {
    StartEgg(0);
    Press(N::BUTTON_BACK);
    Seconds(0.5);
    GameObject* form = Find("Form_Egg_Go_Home(Clone)");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Game().forms->IsFormOpened);
    // Start values outside the egg's range here, so the first frame replaces both.
    float low = 100, high = -100;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        low = std::min(low, EggY());
        high = std::max(high, EggY());
    }
    EXPECT_GT(high - low, 1.0f);  // the egg keeps bouncing
    Press(N::BUTTON_X);
    Seconds(0.5);
    EXPECT_EQ(Find("Form_Egg_Go_Home(Clone)"), nullptr);
    EXPECT_FALSE(Game().forms->IsFormOpened);
    EXPECT_EQ(SceneName(), "Egg");
}

// A scene of this name with the settings component, for the physics it sets.
class PlayerSettingsTest : public GameTest {
  protected:
    // Built on GameTest and not on EggTest, whose constructor registers the real scenes, so Load
    // can bind the names "Egg" and "Main" to bare ones.
    PlayerSettingsTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {}
    Scene& Load(const std::string& name) {
        // The odd gravity and step are what a scene keeps when PlayerSettings has no values for
        // its name, as "Farm" shows. Load runs no frames itself, so the settings must take hold
        // during the load.
        engine.RegisterScene(name, 0, [](Scene& scene) {
            scene.gravity = {1, 2, 3};
            scene.fixedTimeStep = 0.5f;
            scene.CreateObject("Settings").AddComponent<PlayerSettings>();
        });
        engine.LoadSceneNow(name);
        return *engine.ActiveScene();
    }
};

TEST_F(PlayerSettingsTest, EachSceneGetsItsOwnPhysics) {
    const struct {
        const char* scene;
        Vec3 gravity;
        float step;
    } cases[] = {
        {"Egg", {0, -30, 0}, 0.01f}, {"Main", {0, -9.81f, 0}, 0.02f}, {"Farm", {1, 2, 3}, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Scene& scene = Load(c.scene);
        EXPECT_FLOAT_EQ(scene.gravity.x, c.gravity.x);
        EXPECT_FLOAT_EQ(scene.gravity.y, c.gravity.y);
        EXPECT_FLOAT_EQ(scene.gravity.z, c.gravity.z);
        EXPECT_FLOAT_EQ(scene.fixedTimeStep, c.step);
    }
}

TEST_F(EggInterfaceTest, TheEggSceneFallsFastOnAFineStep) {
    StartEgg(0);
    EXPECT_FLOAT_EQ(engine.ActiveScene()->gravity.y, -30);
    EXPECT_FLOAT_EQ(engine.ActiveScene()->fixedTimeStep, 0.01f);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

TEST_F(EggInterfaceTest, WithTheSoundOffEverySoundOfTheGameIsSilent) {
    // Stored before the scene loads, so that components find it as they begin. The manager's two
    // sounds are silenced by volume 0, the platforms' by mute.
    Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, 1);
    StartEgg(0);
    Frames(1);  // the platforms made at the start begin on the next frame, before any landing
    EXPECT_EQ(Game().jumpAudio->volume, 0);
    EXPECT_EQ(Game().victory->volume, 0);
    for (const auto& p : Generator().Platforms()) {
        EXPECT_TRUE(p->bouncePadSound->mute);
        EXPECT_TRUE(p->diamondSound->mute);
    }
}

TEST_F(EggInterfaceTest, TheButtonsGoWhenTheLevelEnds) {
    StartEgg(0);
    Animator& back = *Object(N::BUTTON_BACK).GetComponent<Animator>();
    EXPECT_EQ(back.GetCurrentStateInfo(0).name, "Btn_Idle");
    // 180 degrees is a drag of 600 px, from x 1040 to 440. Platform 0 starts with its middle under
    // the egg, so this puts it on the far side of the pole.
    Drag(180);  // the first platform away: the egg falls
    ASSERT_TRUE(RunUntil([&] { return Game().gameOver; }, 2));
    Seconds(0.6);
    EXPECT_EQ(back.GetCurrentStateInfo(0).name, "Outside");
    EXPECT_LT(Object(N::BUTTON_BACK).GetTransform().LocalScale().x, 0.01f);
}

}  // namespace
}  // namespace mb
