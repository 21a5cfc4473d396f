// The level the egg game builds: its length and level texts from the stored level, and the
// generator's rules over many seeds.
#include "egg_fixture.h"

namespace mb {
namespace {

// The count is 30 + 5 * level, so level 7 gives 65 platforms. The texts show level + 1 on the left
// and level + 2 on the right.
TEST_F(EggTest, StoredLevelSetsPlatformCountAndLevelTexts) {
    const struct {
        int level, platforms;
        const char *left, *right;
    } cases[] = {{0, 30, "1", "2"}, {1, 35, "2", "3"}, {7, 65, "8", "9"}, {10, 80, "11", "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        StartEgg(c.level);
        EXPECT_EQ(Game().totalHeight, c.platforms);
        EXPECT_EQ(Generator().Platforms().size(), static_cast<size_t>(c.platforms));
        EXPECT_EQ(Game().leftText->text, c.left);  // shown once the climb begins
        EXPECT_EQ(Game().rightText->text, c.right);
    }
}

TEST_F(EggTest, StackRisesInStepsToTheFinishLineAndThePoleReachesIt) {
    StartEgg(0);
    for (int i = 0; i < 30; ++i)
        EXPECT_NEAR(PlatformAt(i).GetTransform().LocalPosition().y, 1.4f * i, 1e-4f) << i;
    // The line lies one step above the last platform: platform 29 sits at 40.6 and the line at 42.
    // The pole's scale must come to the same 42.
    EXPECT_NEAR(Game().finishLine->GetTransform().LocalPosition().y, 1.4f * 30, 1e-3f);
    EXPECT_NEAR(Object(N::POLE).GetTransform().LocalScale().y, 1.4f * 30, 1e-3f);
    EXPECT_NEAR(OffsetFromEgg(0), 0, 1e-3f);  // the egg starts over the first platform
}

TEST_F(EggTest, GeneratorRulesHoldOverManySeeds) {
    int diamonds = 0, pads = 0, turnsLeft = 0, turnsRight = 0;
    // Sixty levels of 50 platforms each, since a rule broken only by rare draws could pass on a
    // single level.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        StartEgg(4, seed);  // 50 platforms
        const int n = 50;
        ASSERT_EQ(Generator().Platforms().size(), static_cast<size_t>(n));
        EXPECT_FALSE(PlatformAt(0).diamond);
        EXPECT_FALSE(PlatformAt(0).hasBouncePad);
        // Platforms 47, 48 and 49: no pad this close to the finish line.
        for (int i = n - 3; i < n; ++i) EXPECT_FALSE(PlatformAt(i).hasBouncePad) << i;
        for (int i = 0; i < n; ++i) {
            const PlatformEgg& p = PlatformAt(i);
            EXPECT_FALSE(p.diamond && p.hasBouncePad) << i;
            EXPECT_EQ(p.diamondHolder->ActiveSelf(), p.diamond) << i;
            EXPECT_EQ(p.bouncePad->ActiveSelf(), p.hasBouncePad) << i;
            if (p.hasBouncePad) {
                EXPECT_EQ(p.circleImage->color, PlatformEgg::PAD_RING) << i;
            }
            if (i > 0) {
                EXPECT_FALSE(p.diamond && PlatformAt(i - 1).diamond) << i;
            }
            diamonds += p.diamond;
            pads += p.hasBouncePad;
        }
        for (int i = 0; i + 1 < n; ++i) {
            // Wrap takes the short way round: from 350 to 20 degrees the plain difference is -330,
            // which becomes 30.
            const float turn = Wrap(PlatformAt(i + 1).GetTransform().LocalEulerAngles().y -
                                    PlatformAt(i).GetTransform().LocalEulerAngles().y);
            // The first step needs at least 65 degrees, so that the egg cannot reach platform 1
            // without a turn; later steps may be as small as 10.
            const float least = i == 0 ? 65 : 10;
            EXPECT_GE(std::fabs(turn), least - 1e-3f) << i;
            EXPECT_LE(std::fabs(turn), 119 + 1e-3f) << i;
            (turn > 0 ? turnsRight : turnsLeft)++;
        }
    }
    // The rules above are not met by leaving things out: all of it does occur.
    EXPECT_GT(diamonds, 0);
    EXPECT_GT(pads, 0);
    EXPECT_GT(turnsLeft, 0);
    EXPECT_GT(turnsRight, 0);
}

TEST_F(EggTest, SameSeedBuildsTheSameLevel) {
    StartEgg(2, 77);
    // The angles are copied out because the second StartEgg reloads the scene and builds new
    // platforms. It also seeds the random numbers again; without that, the second level would draw
    // on from where the first left off.
    std::vector<float> first;
    for (const auto& p : Generator().Platforms())
        first.push_back(p->GetTransform().LocalEulerAngles().y);
    StartEgg(2, 77);
    ASSERT_EQ(Generator().Platforms().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_FLOAT_EQ(Generator().Platforms()[i]->GetTransform().LocalEulerAngles().y, first[i]);
}

}  // namespace
}  // namespace mb
