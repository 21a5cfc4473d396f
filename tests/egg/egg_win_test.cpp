// Every generated level can be won: the turning policy of the fixture plays levels of several
// lengths to the finish line, through drags on the screen and the physics step.
#include "egg_fixture.h"

namespace mb {
namespace {

class EggWinTest : public EggTest, public ::testing::WithParamInterface<int> {};

TEST_P(EggWinTest, PolicyClimbsToTheFinishLine) {
    const int level = GetParam();
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        StartEgg(level, seed);
        const int platforms = Game().totalHeight;
        ASSERT_TRUE(Climb(platforms * 1.5));
        EXPECT_TRUE(Game().gameOver);
        EXPECT_GT(EggY(), Game().finishLine->GetTransform().Position().y);
        EXPECT_TRUE(Game().tapToContinue->ActiveSelf());
        EXPECT_FALSE(Game().tapToRestart->ActiveSelf());
        EXPECT_EQ(Store().GetInt(N::PREF_EGG_LEVEL), level + 1);
        Store().SetInt(N::PREF_EGG_LEVEL, level);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EggWinTest, ::testing::Values(0, 1, 7, 20));

}  // namespace
}  // namespace mb
