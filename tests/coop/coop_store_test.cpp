// What the coop keeps: coins and eggs through a trip home and back, and through a kill once the
// coop has saved (what came after the save is lost with the process).
#include "coop_fixture.h"

#include <filesystem>

#include "yard/main_scene.h"

namespace mb {
namespace {

using P = MainPrefsCoop;

class CoopStoreTest : public CoopTest {
  protected:
    // Takes chicken 1's lot (its date made old enough first) and sells nothing.
    int TakeALot() {
        SwitchAway(2 * HOUR);
        const int lot = EggsInNest(1);
        EXPECT_TRUE(lot == 1 || lot == 2) << lot;
        const int before = Manager().Eggs;
        RaiseAndLower(1);
        EXPECT_TRUE(RunUntil([&] { return Manager().Eggs == before + lot; }, 3.0));
        return lot;
    }
    // The app restarts after a kill: only what was flushed is read back; it opens at home.
    void KillAndRestart(const TempStoreFile& file) {
        Store().Abandon();
        Store().Open(file.Path());
        if (!engine.HasFocus()) engine.SendApplicationFocus(true);
        engine.LoadSceneNow(MAIN_SCENE);
        EnterCoopFromHome();
    }
};

TEST_F(CoopStoreTest, CoinsAndEggsComeBackAfterATripHome) {
    Store().SetInt(MainPrefs::PREF_LEVEL, 3);
    Store().SetInt(MainPrefs::PREF_COINS, 500);
    Store().SetInt(P::PREF_EGGS, 4);
    engine.LoadSceneNow(MAIN_SCENE);
    EnterCoopFromHome();
    ASSERT_EQ(SceneName(), COOP_SCENE);
    // Buy place 2 (500 → 300) and take a lot from nest 1.
    Tap(MarkerOf(2));
    Seconds(0.5);
    Press(P::BUTTON_BUY_CHICKEN);
    Seconds(1.5);
    const int eggs = 4 + TakeALot();

    GoHome();
    ASSERT_EQ(SceneName(), MAIN_SCENE);
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), 300);
    EnterCoopFromHome();
    ASSERT_EQ(SceneName(), COOP_SCENE);
    EXPECT_EQ(Manager().Coins, 300);
    EXPECT_EQ(Manager().Eggs, eggs);
    EXPECT_EQ(TextOf(P::TEXT_COINS), "300");
    EXPECT_EQ(TextOf(P::TEXT_EGGS), std::to_string(eggs));
    EXPECT_TRUE(Shown(ColliderOf(2)));
    // The nest just emptied is still empty: its date came home and back too.
    EXPECT_EQ(EggsInNest(1), 0);
}

// Saved by a focus loss or by the way home: both survive a kill; a sale after the save does not.
struct KillCase {
    const char* name;
    bool sellAfterSave;
};
constexpr KillCase KILL_CASES[] = {{"killed right after the save", false},
                                   {"killed after a sale the coop never saved", true}};

TEST_F(CoopStoreTest, AKillAfterTheCoopsSaveKeepsWhatItSaved) {
    for (const KillCase& c : KILL_CASES) {
        SCOPED_TRACE(c.name);
        TempStoreFile file;
        Store().Open(file.Path());
        Store().SetInt(MainPrefs::PREF_RATE, 2);
        Store().SetInt(P::PREF_HINT_COOP_PLAY, 1);
        Store().SetInt(MainPrefs::PREF_COINS, 120);
        Store().SetInt(P::PREF_EGGS, 0);
        Store().Save();
        engine.LoadSceneNow(MAIN_SCENE);
        EnterCoopFromHome();
        ASSERT_EQ(SceneName(), COOP_SCENE);
        const int eggs = TakeALot();
        // The app goes to the background: the coop saves and flushes.
        engine.SendApplicationFocus(false);
        if (c.sellAfterSave) {
            engine.SendApplicationFocus(true);
            Frames(1);
            Press(P::BUTTON_EGGS);
            Seconds(0.5);
            Press(P::BUTTON_SELL_EGGS);
            Seconds(1.5);
            ASSERT_EQ(Manager().Coins, 120 + eggs);
        }
        KillAndRestart(file);
        ASSERT_EQ(SceneName(), COOP_SCENE);
        EXPECT_EQ(Manager().Coins, 120);
        EXPECT_EQ(Manager().Eggs, eggs);
        EXPECT_EQ(TextOf(P::TEXT_EGGS), std::to_string(eggs));
        Store().Abandon();
    }
}

}  // namespace
}  // namespace mb
