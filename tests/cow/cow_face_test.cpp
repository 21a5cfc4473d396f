// The cow's face on the real main scene: its mood from the lowest need, its eyes while it sleeps,
// and its head reaching the trough while it drinks.
#include <algorithm>
#include <string>
#include <utility>

#include "cow/cow_face.h"
#include "cow_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

class CowFaceTest : public CowTest {
  protected:
    CowFace& Face() { return *Object(CowFace::FACE).GetComponent<CowFace>(); }
    // What is drawn: the one mood group that is active, or "" when none or several are.
    std::string Shown() {
        std::string shown;
        for (std::string_view name :
             {CowFace::FACE_SAD, CowFace::FACE_CONTENT, CowFace::FACE_HAPPY}) {
            GameObject* o = Find(name);
            if (o == nullptr) continue;
            if (!shown.empty()) return "";
            shown = std::string(name);
        }
        return shown;
    }
    bool EyesShut() {
        return Find(CowFace::EYES_CLOSED) != nullptr && Find(CowFace::EYES_OPEN) == nullptr;
    }
    bool EyesOpen() {
        return Find(CowFace::EYES_OPEN) != nullptr && Find(CowFace::EYES_CLOSED) == nullptr;
    }
    void StoreNeeds(int water, int food, int fun, int sleep) {
        Store().SetInt(P::PREF_WATER_PERCENT, water);
        Store().SetInt(P::PREF_FOOD_PERCENT, food);
        Store().SetInt(P::PREF_FUN_PERCENT, fun);
        Store().SetInt(P::PREF_SLEEP_PERCENT, sleep);
    }
};

TEST_F(CowFaceTest, TheLowestNeedSetsTheMoodAndSleepClosesTheEyes) {
    struct Case {
        int water, food, fun, sleep;
        bool asleep;
        std::string_view face;
    } cases[] = {
        {19, 90, 90, 90, false, CowFace::FACE_SAD},
        {90, 90, 90, 0, false, CowFace::FACE_SAD},
        {20, 90, 90, 90, false, CowFace::FACE_CONTENT},
        {90, 80, 90, 90, false, CowFace::FACE_CONTENT},
        {81, 81, 81, 81, false, CowFace::FACE_HAPPY},
        {100, 100, 100, 100, true, CowFace::FACE_HAPPY},
        {10, 50, 50, 50, true, CowFace::FACE_SAD},
    };
    for (const Case& c : cases) {
        StoreNeeds(c.water, c.food, c.fun, c.sleep);
        Store().SetInt(P::PREF_IS_SLEEPING, c.asleep ? 1 : 0);
        StartScene();
        const std::string at = std::to_string(c.water) + "/" + std::to_string(c.food) + "/" +
                               std::to_string(c.fun) + "/" + std::to_string(c.sleep) +
                               (c.asleep ? " asleep" : "");
        EXPECT_EQ(Shown(), c.face) << at;
        EXPECT_EQ(EyesShut(), c.asleep) << at;
        EXPECT_EQ(EyesOpen(), !c.asleep) << at;
    }
}

TEST_F(CowFaceTest, TheFaceFollowsTheNeedsAsTheyChange) {
    StoreNeeds(15, 85, 85, 85);
    Store().SetInt(P::PREF_WATER_COUNT, 2);
    StartScene();
    ASSERT_EQ(Shown(), CowFace::FACE_SAD);
    Press("Button_Water");
    // Each drinking step shows at once: sad up to 19 %, content from 20 %, happy above 80 %.
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 19; }, 10));
    EXPECT_EQ(Shown(), CowFace::FACE_SAD);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 20; }, 1));
    EXPECT_EQ(Shown(), CowFace::FACE_CONTENT);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 80; }, 10));
    EXPECT_EQ(Shown(), CowFace::FACE_CONTENT);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 81; }, 1));
    EXPECT_EQ(Shown(), CowFace::FACE_HAPPY);
    ASSERT_TRUE(UntilIdle());
    // Time lowers the needs: the face turns content in the frame the lowest one reaches 80 %.
    auto lowest = [&] {
        const PetRecord& r = Values();
        return std::min({r.WaterPercent, r.FoodPercent, r.FunPercent, r.SleepPercent});
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (lowest() > 80) {
                EXPECT_EQ(Shown(), CowFace::FACE_HAPPY);
            }
            return lowest() == 80;
        },
        10 * 60));
    EXPECT_EQ(Shown(), CowFace::FACE_CONTENT);
    EXPECT_EQ(Face().Mood(), CowMood::Content);
}

TEST_F(CowFaceTest, EyesCloseWhenTheCowFallsAsleepAndOpenWhenItHasWoken) {
    StoreNeeds(50, 50, 50, 30);
    StartScene();
    ASSERT_TRUE(EyesOpen());
    Press("Button_Sleep");
    EXPECT_TRUE(EyesShut());
    Seconds(3);
    Press("Button_Sleep");
    ASSERT_TRUE(Cow().IsCowWakeUp);
    EXPECT_TRUE(EyesShut()) << "still waking";
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_TRUE(EyesOpen());
}

TEST_F(CowFaceTest, DrinkingAndEatingLowerTheHeadIntoTheTrough) {
    StoreNeeds(50, 50, 50, 50);
    Store().SetInt(P::PREF_WATER_COUNT, 1);
    Store().SetInt(P::PREF_FOOD_COUNT, 1);
    StartScene();
    const Transform& snout = Object("Snout").GetTransform();
    const Transform& trough = Object("Trough").GetTransform();
    // The snout's tip and the top of the trough, in the world.
    auto tip = [&] { return snout.TransformPoint({0.5f, 0, 0}); };
    const float top = trough.TransformPoint({0, 0.5f, 0}).y;
    auto overTrough = [&] {
        const Vec3 local = trough.InverseTransformPoint(tip());
        return std::fabs(local.x) < 0.5f && std::fabs(local.z) < 0.5f;
    };
    ASSERT_GT(tip().y, top + 0.8f);
    for (auto [button, state] :
         {std::pair{"Button_Water", "Drink_Start"}, std::pair{"Button_Food", "Eat_Start"}}) {
        Press(button);
        ASSERT_TRUE(
            RunUntil([&] { return CowState() == state && Cow().IsEndPlayingAnimation(); }, 3));
        EXPECT_TRUE(overTrough()) << button;
        EXPECT_LT(tip().y, top + 0.15f) << button;
        EXPECT_GT(tip().y, 0) << button << ": above the ground";
        ASSERT_TRUE(UntilIdle());
        Frames(60);
        EXPECT_GT(tip().y, top + 0.8f) << button << ": the head is up again";
    }
}

}  // namespace
}  // namespace mb
