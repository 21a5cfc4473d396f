// Growth from the stored watering date: the stage a plot comes up in, the counted seconds after
// that, time away, a kill and restart, a clock set back, and the "Ready in" balloon.
#include "farm_fixture.h"

namespace mb {
namespace {

using F = MainPrefsFarm;
using G = GameManagerFarm;

// One stored plot and what it must look like after a single frame. Stages 0 and 1 are growing, 2
// is ripe; secondsPassed is the number of whole seconds since the watering.
struct LoadCase {
    const char* what;
    Plants plant;
    double wateredSecondsAgo;  // negative: the stored moment lies in the future
    int stage;
    int secondsPassed;
};

class FarmGrowthTest : public FarmTest, public ::testing::WithParamInterface<LoadCase> {};

// The stage limits are inclusive: onions change at 10 and 20 s, so 9 s still gives stage 0 and 10
// s gives stage 1. The one frame run by the load adds a sixtieth of a second, too little to reach
// the next whole count.
TEST_P(FarmGrowthTest, ThePlotComesUpInTheStageItsWateringDateGives) {
    const LoadCase& c = GetParam();
    StorePlot(4, c.plant, START.AddSeconds(-c.wateredSecondsAgo));
    LoadFarm();
    PlantPlace& plot = Plot(4);
    EXPECT_EQ(plot.SecondsPassed, c.secondsPassed);
    EXPECT_EQ(plot.Stage(), c.stage);
    EXPECT_EQ(plot.isPlantMax, c.stage == 2);
    EXPECT_TRUE(Shown("Button_Plant_Click_4"));
    EXPECT_FALSE(Shown("Button_Buy_Plant_4"));
    EXPECT_FALSE(Shown("Button_Rain_4"));
    EXPECT_EQ(Played("bell"), 0) << "no sound on load";
    // A date in the future does not give a negative count: it reads as 0, and the plot takes on a
    // new date close to now.
    if (c.wateredSecondsAgo < 0) {
        const std::optional<DateTime> date = ParseDateText(plot.PurchasedDate);
        ASSERT_TRUE(date);
        EXPECT_LE(std::abs((*date - Now()).TotalSeconds()), 1.0) << "counted as just watered";
    }
}

// The tomatoes show that a count taken from the date is not cut off at the ripe limit: 86400 stays
// 86400.
INSTANTIATE_TEST_SUITE_P(
    Loads, FarmGrowthTest,
    ::testing::Values(LoadCase{"onions_15s", Plants::Onions, 15, 1, 15},
                      LoadCase{"onions_at_s1", Plants::Onions, F::MAX_ONION_S1, 1, 10},
                      LoadCase{"onions_before_s1", Plants::Onions, F::MAX_ONION_S1 - 1, 0, 9},
                      LoadCase{"onions_at_s2", Plants::Onions, F::MAX_ONION_S2, 2, 20},
                      LoadCase{"carrots_before_s2", Plants::Carrots, F::MAX_CARROT_S2 - 1, 1, 239},
                      LoadCase{"pumpkins_at_s1", Plants::Pumpkins, F::MAX_PUMKIN_S1, 1, 1500},
                      LoadCase{"pumpkins_at_s2", Plants::Pumpkins, F::MAX_PUMKIN_S2, 2, 3000},
                      LoadCase{"tomatoes_a_day_away", Plants::Tomatoes, 86400, 2, 86400},
                      LoadCase{"clock_set_back", Plants::Onions, -3600, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// 15 + 5 counted seconds reach the onions' limit of 20. Each step allows 1.2 s for one count, and
// the stage and the bell are checked as soon as the count changes, so a bell that rings a second
// early is caught.
TEST_F(FarmTest, OnionsWateredFifteenSecondsAgoRipenWithTheBellAtTheFifthCountedSecond) {
    StorePlot(0, Plants::Onions, START.AddSeconds(-15));
    LoadFarm();
    PlantPlace& plot = Plot(0);
    ASSERT_EQ(plot.Stage(), 1);
    for (int counted = 16; counted <= 19; ++counted) {
        ASSERT_TRUE(RunUntil([&] { return plot.SecondsPassed == counted; }, 1.2)) << counted;
        EXPECT_EQ(plot.Stage(), 1) << counted;
        EXPECT_EQ(Played("bell"), 0) << counted;
    }
    ASSERT_TRUE(RunUntil([&] { return plot.SecondsPassed == 20; }, 1.2));
    EXPECT_EQ(plot.Stage(), 2);
    EXPECT_EQ(Played("bell"), 1);
    Seconds(3);
    EXPECT_EQ(plot.SecondsPassed, 20) << "growth stops once ripe";
    EXPECT_EQ(Played("bell"), 1);
}

// Time passing outside the running scene: the app in the background, a kill and restart, the
// clock set back while away.
TEST_F(FarmTest, GrowthFollowsTheWallClockAcrossTimeAwayAndARestart) {
    // The level and the how-to-play flag are set again after Open so that they are in this file
    // when it is reopened for the restart.
    TempStoreFile file;
    Store().Open(file.Path());
    Store().SetInt(MainPrefs::PREF_LEVEL, 3);
    Store().SetInt(G::PREF_FARM_HOWTOPLAY, 1);
    StorePlot(1, Plants::Potatoes, START);
    Store().Save();
    LoadFarm();
    ASSERT_EQ(Plot(1).Stage(), 0);

    Away(35);  // saved on the way out, recomputed from the date on return
    EXPECT_EQ(Plot(1).Stage(), 1);
    EXPECT_GE(Plot(1).SecondsPassed, 35);
    EXPECT_LT(Plot(1).SecondsPassed, 37);

    // The restarted farm has only the file to go by. Its watering date is now 35 + 30 = 65 s old,
    // so the time in which no scene ran counts as growth too.
    Store().Abandon();  // killed; started again 30 s later
    engine.Module<Runtime>().MoveClock(30);
    Store().Open(file.Path());
    LoadFarm();
    EXPECT_EQ(Plot(1).Stage(), 2);
    EXPECT_GE(Plot(1).SecondsPassed, 65);

    // Even ripe potatoes fall back to stage 0, since the clock now stands before their watering
    // date.
    Away(-7200);  // the clock set back past the watering: counts as just watered
    EXPECT_EQ(Plot(1).SecondsPassed, 0);
    EXPECT_EQ(Plot(1).Stage(), 0);
    EXPECT_FALSE(Plot(1).isPlantMax);
    // Leaves and returns without moving the clock, which makes the plot work out its count from
    // the date once more.
    Away(0);
    EXPECT_EQ(Plot(1).Stage(), 0) << "the date was moved to the new now";
    EXPECT_LT(Plot(1).SecondsPassed, 2);
}

// After 100 s the onions would be ripe, so stage 0 shows that the bad text was replaced by the
// current time.
TEST_F(FarmTest, AnUnreadableWateringDateCountsFromNow) {
    StorePlot(2, Plants::Onions, START.AddSeconds(-100));
    Store().SetString(F::PlantDateKey(2), "not a date");
    LoadFarm();
    EXPECT_EQ(Plot(2).SecondsPassed, 0);
    EXPECT_EQ(Plot(2).Stage(), 0);
    EXPECT_TRUE(ParseDateText(Plot(2).PurchasedDate));
}

// The balloon over a growing plant: tapped at once after the load, before a second is counted.
struct BalloonCase {
    const char* what;
    Plants plant;
    int secondsLeft;
    std::optional<std::string> firstText;  // unset: no balloon
};

class FarmBalloonTest : public FarmTest, public ::testing::WithParamInterface<BalloonCase> {};

// The plot is stored so that exactly secondsLeft remain before it is ripe. One frame after the tap
// the text is already one second lower: 125 s left reads 2m 4s, and with 1 s left no balloon comes
// at all.
TEST_P(FarmBalloonTest, ATapOnAGrowingPlantShowsTheTimeLeft) {
    const BalloonCase& c = GetParam();
    const int s2 = F::GROWTH[static_cast<size_t>(c.plant)].s2;
    StorePlot(0, c.plant, START.AddSeconds(-(s2 - c.secondsLeft)));
    LoadFarm();
    ASSERT_EQ(Plot(0).SecondsPassed, s2 - c.secondsLeft);
    Tap("Button_Plant_Click_0");
    ASSERT_EQ(Plot(0).SecondsPassed, s2 - c.secondsLeft) << "tapped before a second was counted";
    Frames(1);
    PopupBalloonTimer* balloon = Balloon(0);
    if (!c.firstText) {
        EXPECT_EQ(balloon, nullptr);
        EXPECT_EQ(Played("clock_tick"), 0);
        // A harvest would give stage -1, so 0 or 1 means that the plant is still there.
        EXPECT_EQ(Plot(0).Stage(), Plot(0).isPlantS1 ? 1 : 0) << "not harvested";
        return;
    }
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->textTimer.Get()->text, *c.firstText) << "one frame after the tap";
    EXPECT_EQ(Played("clock_tick"), 1);
    Tap("Button_Plant_Click_0");
    EXPECT_EQ(Balloon(0), balloon) << "a second tap while it is up does nothing";
    EXPECT_EQ(Played("clock_tick"), 1);
    // Once it stands open, the time left shows on the canvas over the balloon.
    Seconds(0.5);
    GameObject* label = Find("Text_Balloon_Timer");
    ASSERT_NE(label, nullptr) << "the balloon's text is drawn";
    // Compared with the balloon's own text and not with firstText, because another second may have
    // been counted during the wait.
    EXPECT_EQ(label->GetComponent<Text>()->text, balloon->textTimer.Get()->text);
    Seconds(2.5 + 0.6 + 0.1);
    EXPECT_EQ(Balloon(0), nullptr) << "closed and gone";
    EXPECT_EQ(Find("Text_Balloon_Timer"), nullptr) << "its text goes with it";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FarmBalloonTest,
    ::testing::Values(BalloonCase{"two_left", Plants::Onions, 2,
                                  "<size=1.3>Ready in\n</size><color=#548a00>1s</color> "},
                      BalloonCase{"one_left", Plants::Onions, 1, std::nullopt},
                      BalloonCase{"minutes", Plants::Carrots, 125,
                                  "<size=1.3>Ready in\n</size><color=#548a00>2m 4s</color> "},
                      BalloonCase{"sixty_one_left", Plants::Pumpkins, 61,
                                  "<size=1.3>Ready in\n</size><color=#548a00>1m 0s</color> "},
                      BalloonCase{"sixty_left", Plants::Carrots, 60,
                                  "<size=1.3>Ready in\n</size><color=#548a00>59s</color> "}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace mb
