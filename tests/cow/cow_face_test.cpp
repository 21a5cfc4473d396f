// The cow's face on the real main scene: its mood from the lowest need, its eyes while it sleeps,
// and its head reaching the trough while it drinks.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "cow/cow_face.h"
#include "cow_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

constexpr const char* SAD = "sad";
constexpr const char* CONTENT = "content";
constexpr const char* HAPPY = "happy";

class CowFaceTest : public CowTest {
  protected:
    CowFace& Face() { return *Object(CowFace::FACE).GetComponent<CowFace>(); }
    // What is drawn, read from the parts: the mouth's arc (its lower part a smile, a wide one a
    // grin, its upper part a frown) and the mark beside the eye (a blue tear or a pink blush).
    std::string Shown() {
        const MeshRenderer& mouth = *Object(CowFace::MOUTH).GetComponent<MeshRenderer>();
        // The arc's middle: 0 degrees is straight down, 180 straight up.
        const float middle = mouth.arcStartDegrees + mouth.arcDegrees / 2;
        const bool smile = std::cos(middle * DEG2RAD) > 0.9f;
        const bool frown = std::cos(middle * DEG2RAD) < -0.9f;
        GameObject* mark = Find(CowFace::MARK);
        const Color c = mark ? mark->GetComponent<MeshRenderer>()->color : Color{};
        const bool tear = mark && c.b > c.r, blush = mark && c.r > c.b;
        if (frown && tear) return SAD;
        if (smile && mouth.arcDegrees < 90 && !mark) return CONTENT;
        if (smile && mouth.arcDegrees > 120 && blush) return HAPPY;
        return "a mix";
    }
    // A closed eye is a thin dark line without its shine.
    bool EyesShut() {
        return Object("Eye_Near").GetTransform().LocalScale().y < 0.05f &&
               Find("Eye_Shine_Near") == nullptr;
    }
    bool EyesOpen() {
        return Object("Eye_Near").GetTransform().LocalScale().y > 0.15f &&
               Find("Eye_Shine_Near") != nullptr;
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
        const char* face;
    } cases[] = {
        {19, 90, 90, 90, false, SAD},     {90, 90, 90, 0, false, SAD},
        {20, 90, 90, 90, false, CONTENT}, {90, 80, 90, 90, false, CONTENT},
        {81, 81, 81, 81, false, HAPPY},   {100, 100, 100, 100, true, HAPPY},
        {10, 50, 50, 50, true, SAD},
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
    ASSERT_EQ(Shown(), SAD);
    Press("Button_Water");
    // Each drinking step shows at once: sad up to 19 %, content from 20 %, happy above 80 %.
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 19; }, 10));
    EXPECT_EQ(Shown(), SAD);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 20; }, 1));
    EXPECT_EQ(Shown(), CONTENT);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 80; }, 10));
    EXPECT_EQ(Shown(), CONTENT);
    ASSERT_TRUE(RunUntil([&] { return Values().WaterPercent == 81; }, 1));
    EXPECT_EQ(Shown(), HAPPY);
    ASSERT_TRUE(UntilIdle());
    // Time lowers the needs: the face turns content in the frame the lowest one reaches 80 %.
    auto lowest = [&] {
        const PetRecord& r = Values();
        return std::min({r.WaterPercent, r.FoodPercent, r.FunPercent, r.SleepPercent});
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (lowest() > 80) {
                EXPECT_EQ(Shown(), HAPPY);
            }
            return lowest() == 80;
        },
        10 * 60));
    EXPECT_EQ(Shown(), CONTENT);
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
