// The real egg scene on a bare engine (the main scene registered too, for the way home): a manual
// clock that frames move, the store in memory, presses and drags through the input queue. A small
// turning policy plays the game the way a player would: whenever the egg has risen clear above a
// platform, one drag brings that platform under it.
#pragma once

#include "game_test.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/game_sounds.h"
#include "core/main_prefs.h"
#include "egg/egg_content.h"
#include "egg/egg_scene.h"
#include "egg/game_manager_egg.h"
#include "egg/level_generator_egg.h"
#include "egg/main_prefs_egg.h"
#include "egg/player_egg.h"
#include "platform/engine/audio.h"
#include "platform/engine/runtime.h"
#include "yard/main_scene.h"

namespace mb {

class EggTest : public GameTest {
  protected:
    using N = MainPrefsEgg;

    EggTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterGameClips(engine.Module<AudioClips>());
        RegisterMainScene(engine);
        RegisterEggScene(engine);
        Store().SetInt(MainPrefs::PREF_RATE, 2);  // no rating prompt at home
    }

    // Loads the egg scene with this stored level and random seed and runs its first frame.
    void StartEgg(int level = 0, uint32_t seed = 1) {
        Store().SetInt(N::PREF_EGG_LEVEL, level);
        engine.Module<Runtime>().random.Seed(seed);
        engine.LoadSceneNow("Egg");
        Frames(1);
    }

    std::string SceneName() {
        return engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    }
    GameManagerEgg& Game() { return *engine.FindComponent<GameManagerEgg>(); }
    LevelGeneratorEgg& Generator() { return *engine.FindComponent<LevelGeneratorEgg>(); }
    PlatformEgg& PlatformAt(int i) { return *Generator().Platforms().at(i).Get(); }
    GameObject& Egg() { return *Game().player.Get(); }
    float EggY() { return Egg().GetTransform().Position().y; }
    Transform& Stack() { return Object(N::STACK).GetTransform(); }

    // Degrees in (-180, 180].
    static float Wrap(float degrees) {
        float d = std::fmod(degrees, 360.0f);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        return d;
    }
    // The stack's turn about the pole.
    float StackYaw() {
        const Vec3 f = Stack().Forward();
        return std::atan2(f.x, f.z) * RAD2DEG;
    }
    // How far platform i's middle is turned from the egg.
    float OffsetFromEgg(int i) {
        const Vec3 f = PlatformAt(i).GetTransform().Forward();
        return Wrap(std::atan2(f.x, f.z) * RAD2DEG - Generator().startRotation);
    }

    // One drag: down on the screen, across, up; the turn it asks for is `degrees` of stack turn.
    void Drag(float degrees, float y = 960) {
        const float sensitivity = 0.3f;
        const float startX = degrees > 0 ? 1040.0f : 40.0f;
        In().QueuePointerDown({startX, y});
        Frames(1);
        In().QueuePointerMove({startX - degrees / sensitivity, y});
        Frames(1);
        In().QueuePointerUp({startX - degrees / sensitivity, y});
        Frames(1);
    }
    // Brings platform i's middle under the egg.
    void TurnUnderEgg(int i) { Drag(-OffsetFromEgg(i)); }

    // Runs until the egg has landed on platform i (its climb counted).
    void ClimbOnto(int i) {
        ASSERT_TRUE(Climb(30, i));
        ASSERT_TRUE(RunUntil([&] { return Game().currentHeight >= i + 1; }, 3));
    }
    // Whether platform i would lie under the egg (with room to spare) with the stack at `yaw`.
    bool Covers(int i, float yaw) {
        const float offset = Wrap(PlatformAt(i).GetTransform().LocalEulerAngles().y + yaw -
                                  Generator().startRotation);
        return std::fabs(offset) < EggShape::PLATFORM_SPAN / 2 + 25;
    }
    // A stack turn that leaves platforms 0..top all well away from the egg.
    bool TurnAllAway(int top) {
        for (int yaw = 0; yaw < 360; ++yaw) {
            bool clear = true;
            for (int i = 0; i <= top && clear; ++i) clear = !Covers(i, static_cast<float>(yaw));
            if (!clear) continue;
            Drag(Wrap(static_cast<float>(yaw) - StackYaw()));
            return true;
        }
        return false;
    }

    // The highest platform the egg is clear above, or -1.
    int PlatformClearBelow() {
        const float clear = EggShape::EGG_RADIUS + EggShape::PLATFORM_THICKNESS / 2 + 0.05f;
        const int count = static_cast<int>(Generator().Platforms().size());
        int below = -1;
        for (int i = 0; i < count; ++i)
            if (PlatformAt(i).GetTransform().Position().y + clear < EggY()) below = i;
        return below;
    }

    // Plays: every time the egg is clear above a higher platform than before, turns it under the
    // egg. Stops when the level ends, at `untilPlatform` once under the egg, or after maxSeconds.
    bool Climb(double maxSeconds, int untilPlatform = -1) {
        int turnedTo = 0;
        return RunUntil(
            [&] {
                if (Game().gameOver) return true;
                const int below = PlatformClearBelow();
                if (below > turnedTo) {
                    turnedTo = below;
                    TurnUnderEgg(below);
                }
                return untilPlatform >= 0 && turnedTo >= untilPlatform;
            },
            maxSeconds);
    }
};

}  // namespace mb
