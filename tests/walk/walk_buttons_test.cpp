// The walk scene's buttons on their forms, and the sound switch read at the start.
#include <gtest/gtest.h>

#include <string>

#include "core/main_prefs.h"
#include "platform/engine/services.h"
#include "ui/events_manager.h"
#include "walk/main_play.h"
#include "walk_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

// Adds nothing to WalkTest; it only gives these tests a suite name of their own.
class WalkButtonsTest : public WalkTest {};

// A form's backdrop takes presses on the pause button's spot; should a press reach the scene's
// dispatcher all the same, the button only plays its click.
TEST_F(WalkButtonsTest, PauseWithAFormOpenOnlyPlaysItsClick) {
    StartWalking();
    Press(PP::BUTTON_GAME_PAUSE);
    Seconds(0.5);
    ASSERT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 1);
    GameObject* form = Forms().currentFormObj.Get();
    GameObject& pause = Object(PP::BUTTON_GAME_PAUSE);
    Animator& click = *pause.GetComponent<Animator>();

    Press(PP::BUTTON_GAME_PAUSE);
    EXPECT_FALSE(click.GetCurrentStateInfo(0).IsName("Click"));
    // Calls the dispatcher directly, past the input queue, so the form's backdrop cannot take the
    // press.
    engine.FindComponent<MainPlay>()->eventsManager->CanvasButtonEvent(pause);
    Frames(1);
    EXPECT_TRUE(click.GetCurrentStateInfo(0).IsName("Click"));
    Seconds(0.5);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 1);
    // Comparing the object as well as the count shows that the form was not closed and replaced by
    // a new one.
    EXPECT_EQ(Forms().currentFormObj.Get(), form);
    EXPECT_TRUE(Walker().IsGamePaused);
    EXPECT_EQ(FormText(0), "+ 0");
}

TEST_F(WalkButtonsTest, CloseLeavesTheGamePausedUntilResume) {
    StartWalking();
    Seconds(1);
    Press(PP::BUTTON_GAME_PAUSE);
    Seconds(0.5);
    Press(PP::BUTTON_X);
    Seconds(1);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 0);
    EXPECT_FALSE(Forms().IsFormOpened);
    EXPECT_TRUE(Walker().IsGamePaused);
    // The pause lives in IsGamePaused and not in the open form, so a second without any form must
    // change neither position nor score.
    const Vec3 at = CowPosition();
    const int score = Manager().Score;
    Seconds(1);
    EXPECT_EQ(CowPosition().z, at.z);
    EXPECT_EQ(Manager().Score, score);

    // With the form gone the button opens a new one, although the game is still paused; that form
    // holds the way to resume.
    Press(PP::BUTTON_GAME_PAUSE);
    Seconds(0.5);
    ASSERT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 1);
    Press(PP::BUTTON_GAME_RESUME);
    Seconds(1);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 0);
    EXPECT_FALSE(Walker().IsGamePaused);
    EXPECT_GT(CowPosition().z, at.z);
    EXPECT_GT(Manager().Score, score);
}

TEST_F(WalkButtonsTest, ShareOpensTheCoinLinkAndChangesNothing) {
    Store().SetInt(P::PREF_COINS, 10);
    StartWalking();
    TakeEveryCoin();
    Seconds(0.5);
    // The coins are stored as soon as the last one is taken, so these values already include the
    // run's payout, and sharing must not add to them.
    const int coins = Pref(P::PREF_COINS);
    const int xp = Pref(P::PREF_XP);
    // By about 3 s after the last coin this text gains that coin's points. The comparison below
    // comes some 1.5 s in, before that change.
    const std::string score = FormText(1);
    GameObject* form = Forms().currentFormObj.Get();
    Press(PP::BUTTON_GAME_SHARE);
    Seconds(1);
    const std::string uri = engine.Module<Services>().Uri().LastUri();
    EXPECT_EQ(uri, std::string(PP::SHARE_LINK) + "50");
    EXPECT_EQ(Forms().currentFormObj.Get(), form);
    EXPECT_TRUE(Forms().IsFormOpened);
    EXPECT_EQ(Pref(P::PREF_COINS), coins);
    EXPECT_EQ(Pref(P::PREF_XP), xp);
    EXPECT_EQ(FormText(1), score);
    EXPECT_EQ(SceneName(), PP::SCENE_PLAY);
}

TEST_F(WalkButtonsTest, TheSoundSwitchSilencesBothSourcesFromTheStart) {
    struct Case {
        int stored;
        bool silent;
    };
    // Only a stored 1 means silence; 0 and the unexpected 2 both leave the sound on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        Store().SetInt(P::PREF_AUDIO_APP_STATE, c.stored);
        AudioSystem& audio = engine.Module<AudioSystem>();
        // The engine is shared by the three cases. Without this, the silent coin of the first case
        // would still be in the history and fail the second.
        audio.ClearHistory();
        StartWalking();
        Take({LyingCoins().front()});
        // The intro music plays on the scene's awake, before the start silences its source; the
        // mixer has never given it a gain.
        bool intro = false, coin = false;
        // Voices give the gain now, while the history below gives the volume at the moment of
        // playing. Each is compared with c.silent, so wrong silence fails as well as wrong sound.
        for (const VoiceInfo& v : audio.Voices()) {
            intro = intro || v.clip == "day_ambience";
            EXPECT_EQ(v.gain == 0, c.silent) << v.clip;
        }
        for (const PlayedSound& s : audio.History()) {
            if (s.clip != "coin") continue;
            coin = true;
            EXPECT_EQ(s.volume == 0, c.silent) << s.clip;
        }
        // Without these two flags the loops would pass even if neither sound had been played.
        EXPECT_TRUE(intro);
        EXPECT_TRUE(coin);
    }
}

}  // namespace
}  // namespace mb
