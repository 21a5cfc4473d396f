/*
 * Runs a Hint on a bare engine, one fixed frame at a time, and checks what a player would see and
 * hear. ShowHint fills the icon and text, plays the sound, opens the panel and publishes the text
 * under the "hint" observable; after the wait the animator goes to Close, and when that ends the
 * panel is hidden and the text emptied. The fixture wires the scene tree by hand, and the tests
 * time everything by the engine's clock, so nothing moves on unless a frame is run. The last two
 * tests stand apart from the fixture: one checks number formatting, the other a tree with few
 * references set.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_sounds.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/observables.h"
#include "ui/hint.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The hint as the scene builds it: the Hint on an object that stays active, and an inactive
// panel with its state machine, icon, text and sound.
struct HintTest : ::testing::Test {
    // Has to stay the first member: the references below are initialised in declaration order and
    // all come out of this engine.
    Engine engine;
    AudioSystem& audio = engine.Module<AudioSystem>();
    GameObject& root = engine.CreateObject("Hints");
    Hint& hint = root.AddComponent<Hint>();
    GameObject& panel = root.CreateChild("Hint_Panel");
    Animator& animator = panel.AddComponent<Animator>(HintPanelController());
    Image& icon = panel.CreateChild("Hint_Icon").AddComponent<Image>();
    Text& text = panel.CreateChild("Hint_Text").AddComponent<Text>();
    AudioSource& sound = root.CreateChild("Hint_Audio").AddComponent<AudioSource>();

    // The clips are registered before "hint" is looked up, and the panel is made inactive before
    // the Hint gets its references. The closing frame means that every test starts from a hint
    // that has already been through one frame.
    HintTest() {
        RegisterGameClips(engine.Module<AudioClips>());
        sound.clip = engine.Module<AudioClips>().Get("hint");
        panel.SetActive(false);
        hint.hint = &panel;
        hint.hintAnimator = &animator;
        hint.hintIcon = &icon;
        hint.hintText = &text;
        hint.audioHint = &sound;
        engine.RunFrame(FRAME);
    }

    std::string Shown() { return engine.Module<Observables>().Read("hint").value_or("<none>"); }
    std::string State() const { return animator.GetCurrentStateInfo(0).name; }
    // Runs frames until `seconds` have passed since `since`.
    void RunUntil(double since, double seconds) {
        while (engine.Time() < since + seconds - 1e-9) engine.RunFrame(FRAME);
    }
    // Runs frames until the panel is hidden; returns the game time it happened at.
    double RunUntilHidden(int limit = 1000) {
        // The limit, 1000 frames or about 16.7 s by default, ends the loop if the panel never
        // hides, so callers still have to check the panel or the time.
        for (int i = 0; i < limit && panel.ActiveSelf(); ++i) engine.RunFrame(FRAME);
        return engine.Time();
    }
    // Counts over the whole history, including sounds played at volume 0; each comparison adds 0
    // or 1.
    int HintSounds() const {
        int n = 0;
        for (const PlayedSound& p : audio.History()) n += p.clip == "hint";
        return n;
    }
};

TEST_F(HintTest, ShowsTextIconAndSoundThenClosesAfterThreeSeconds) {
    EXPECT_EQ(Shown(), "") << "published while enabled, empty while no hint shows";

    const double shownAt = engine.Time();
    hint.ShowHint(hint.iconWater, Hint::HINT_BUY_WATER);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(icon.sprite, "water");
    EXPECT_EQ(text.text, "Buy water from the shop.");
    EXPECT_EQ(Shown(), "Buy water from the shop.");
    EXPECT_EQ(HintSounds(), 1);
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 1.0f);

    // Checked two frames early and one frame late, so the start of the close is pinned down
    // without depending on the exact frame.
    RunUntil(shownAt, Hint::HINT_WAIT_TIME - 2 * FRAME);
    EXPECT_NE(State(), "Close");
    EXPECT_EQ(Shown(), "Buy water from the shop.");

    RunUntil(shownAt, Hint::HINT_WAIT_TIME + FRAME);
    EXPECT_EQ(State(), "Close");
    EXPECT_TRUE(panel.ActiveSelf()) << "visible while it closes";

    const double hiddenAt = RunUntilHidden();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Shown(), "");
    // The animator stays in Close once the panel is hidden, so this is the length of the closing
    // state.
    const float closeLength = animator.GetCurrentStateInfo(0).length;
    EXPECT_NEAR(hiddenAt - shownAt, Hint::HINT_WAIT_TIME + closeLength, 3 * FRAME);
}

// The shop's buy-water with no coins, then buy-food: one panel with the second text, closing
// three seconds after the second press.
TEST_F(HintTest, SecondHintReplacesTheFirstAndRestartsTheWait) {
    hint.ShowHint(hint.iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
    RunUntil(engine.Time(), 1.5);
    const double secondAt = engine.Time();
    hint.ShowHint(hint.iconFood, Hint::HINT_BUY_FOOD);
    EXPECT_EQ(Shown(), "Buy food from the shop.");
    EXPECT_EQ(icon.sprite, "food");
    EXPECT_EQ(HintSounds(), 2);

    // This point is 1.5 s less two frames, about 1.47 s, past the end of the first hint's wait. A
    // first wait left running would have begun closing the panel by now.
    RunUntil(secondAt, Hint::HINT_WAIT_TIME - 2 * FRAME);
    EXPECT_NE(State(), "Close") << "the first hint's wait must not close the second";
    EXPECT_EQ(Shown(), "Buy food from the shop.");

    RunUntil(secondAt, Hint::HINT_WAIT_TIME + FRAME);
    EXPECT_EQ(State(), "Close");
    RunUntilHidden();
    EXPECT_EQ(Shown(), "");
}

TEST_F(HintTest, HintWhileClosingOpensThePanelAgain) {
    const double firstAt = engine.Time();
    hint.ShowHint(hint.iconSleep, Hint::HINT_TEXT_SLEEPING);
    RunUntil(firstAt, Hint::HINT_WAIT_TIME + 3 * FRAME);
    ASSERT_EQ(State(), "Close");

    const double secondAt = engine.Time();
    hint.ShowHint(hint.iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
    // No frame has run since ShowHint, so the call itself must switch the state.
    EXPECT_EQ(State(), "Open");
    RunUntil(secondAt, 1.0);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(State(), "Idle");
    // Rules out a panel left at whatever size the interrupted close had reached.
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f) << "fully open again";
    EXPECT_EQ(Shown(), "The cow is milking now.");
    const double hiddenAt = RunUntilHidden();
    ASSERT_EQ(State(), "Close");
    // The time counts from the second hint alone; neither the first wait nor the interrupted close
    // may hide the panel sooner.
    EXPECT_NEAR(hiddenAt - secondAt, Hint::HINT_WAIT_TIME + animator.GetCurrentStateInfo(0).length,
                3 * FRAME);
}

TEST_F(HintTest, SoundOffShowsTheHintSilently) {
    // The argument says whether sound is off, so true mutes.
    hint.ApplySoundSetting(true);
    hint.ShowHint(hint.iconVideo, Hint::HINT_TEXT_NO_VIDEO);
    EXPECT_EQ(Shown(), "Sorry, no video availbale. Try again after 5 sec.");
    // A muted hint is still played and still enters the history; only its volume drops to 0.
    ASSERT_EQ(HintSounds(), 1);
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 0.0f);

    hint.ApplySoundSetting(false);
    hint.ShowHint(hint.iconVideo, Hint::HINT_TEXT_NO_VIDEO);
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 1.0f);
}

TEST_F(HintTest, DisabledHintWithdrawsItsText) {
    hint.ShowHint(hint.iconLevel, "x");
    hint.SetEnabled(false);
    // Disabling removes the observable altogether instead of publishing an empty text.
    EXPECT_FALSE(engine.Module<Observables>().Read("hint").has_value());
    hint.SetEnabled(true);
    // The text survives being disabled and is published again without another ShowHint.
    EXPECT_EQ(Shown(), "x");
}

TEST_F(HintTest, VideoRewardPanelShowsTheAmount) {
    GameObject& reward = root.CreateChild("Hint_Video_Reward");
    Text& value = reward.AddComponent<Text>();
    reward.SetActive(false);
    hint.hintVideoReward = &reward;
    hint.textVideoRewardValue = &value;

    // No frame is run in this test, so showing and hiding must both take effect within the call.
    hint.ShowVideoReward(40);
    EXPECT_TRUE(reward.ActiveSelf());
    EXPECT_EQ(value.text, "+ 40");
    hint.HideVideoRewardHint();
    EXPECT_FALSE(reward.ActiveSelf());
}

// Each "{0}" is replaced, so "{0}/{0}" with 10 gives "10/10", and a negative number keeps its sign
// after the text's own plus. The chicken row passes 9 and expects "Level 2": a text without a mark
// comes back unchanged.
TEST(HintText, NumberReplacesEveryMark) {
    const struct {
        std::string_view text;
        int value;
        std::string expected;
    } cases[] = {
        {Hint::HINT_LEVEL_REQUIRED_PIGS, 5, "Level 5 is required to buy the pigs."},
        {Hint::HINT_LEVEL_REQUIRED_HORSE, 11, "Level 11 is required to buy the hourse."},
        {Hint::HINT_LEVEL_REQUIRED_WINDMILL, 7, "Level 7 is required to buy this windmill."},
        {Hint::HINT_LEVEL_REQUIRED_CHICKEN, 9, "Level 2 is required to buy the chicken."},
        {"{0}/{0}", 10, "10/10"},
        {"+ {0}", -3, "+ -3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hint::WithNumber(c.text, c.value), c.expected);
}

// A minimal tree: no panel, or a panel without a state machine, still behaves.
TEST(HintMinimal, WorksWithoutTheOptionalReferences) {
    Engine engine;
    GameObject& root = engine.CreateObject("Hints");
    Hint& hint = root.AddComponent<Hint>();
    hint.ShowHint(hint.iconCoin, "nothing to show it on");
    engine.RunFrame(FRAME);
    // With no panel to show it on, the text is not published and the observable stays empty.
    EXPECT_EQ(engine.Module<Observables>().Read("hint"), "");

    GameObject& panel = root.CreateChild("Hint_Panel");
    Text& text = panel.AddComponent<Text>();
    panel.SetActive(false);
    // hintAnimator stays unset, so there is no closing state to wait for.
    hint.hint = &panel;
    hint.hintText = &text;
    const double shownAt = engine.Time();
    hint.ShowHint(hint.iconCoin, "plain");
    EXPECT_EQ(engine.Module<Observables>().Read("hint"), "plain");
    while (panel.ActiveSelf() && engine.Time() < shownAt + 10) engine.RunFrame(FRAME);
    // The panel hides as soon as the wait is over, so no closing length is added here.
    EXPECT_NEAR(engine.Time() - shownAt, Hint::HINT_WAIT_TIME, 2 * FRAME);
}

}  // namespace
}  // namespace mb
