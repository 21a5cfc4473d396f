// The About form's sound switch in the real main scene: the toggle's name says which way it
// switches, and switching reaches the effects, the ambience and the hint in the same press.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/animator.h"
#include "ui/form_components.h"
#include "ui/settings_fixture.h"
#include "ui/settings_manager.h"

namespace mb {
namespace {

using SM = SettingsManager;

// The press fades the toggle's face for a moment, so only the colour itself is compared.
bool SameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class SettingsSoundTest : public SettingsSceneTest {
  protected:
    struct Volumes {
        float effects, ambience, hint;
    };
    Volumes Now() {
        Main& m = Root();
        return {m.audioManager->audioSrc->volume, m.audioManager->audioSrcIntroLoop->volume,
                m.hint->audioHint->volume};
    }
    FormComponents& About() { return *Root().formsManager->FormComponentsInstance.Get(); }
    Text& Label() { return *About().textComponents[SM::TEXT_SOUND].Get(); }
    GameObject& Toggle() { return About().buttonComponents[SM::BUTTON_SOUND]->GetGameObject(); }
    bool PictureShown() {
        return About().rawImageComponents[SM::RAW_IMAGE_SOUND]->GetGameObject().ActiveSelf();
    }
    // Plays an effect and a hint now and returns the loudest volume any of them was played at.
    float LoudestOfEffectAndHint() {
        const size_t from = PlayedCount();
        Main& m = Root();
        m.audioManager->Play(m.audioManager->audioClick);
        m.hint->ShowHint(m.hint->iconCoin, "test");
        Frames(1);
        float loudest = -1;
        for (size_t i = from; i < PlayedCount(); ++i) loudest = std::max(loudest, Played(i).volume);
        EXPECT_GT(PlayedCount(), from + 1) << "the effect and the hint did not both play";
        return loudest;
    }
};

TEST_F(SettingsSoundTest, SoundOffSilencesEverythingAtOnceAndTheToggleFlips) {
    StartScene();
    OpenAbout();
    EXPECT_EQ(Label().text, SM::TEXT_SOUND_OFF);
    EXPECT_TRUE(SameRgb(Label().color, Root().settingsManager->colorRed));
    EXPECT_EQ(Toggle().Name(), SM::BUTTON_SOUND_ON);
    EXPECT_TRUE(PictureShown());
    EXPECT_GT(LoudestOfEffectAndHint(), 0.0f);

    Press(SM::BUTTON_SOUND_ON);
    EXPECT_TRUE(Root().characterValues->AudioAppStopped);
    const Volumes off = Now();
    EXPECT_EQ(off.effects, 0.0f);
    EXPECT_EQ(off.ambience, 0.0f);
    EXPECT_EQ(off.hint, 0.0f);
    EXPECT_EQ(LoudestOfEffectAndHint(), 0.0f);
    EXPECT_EQ(Label().text, SM::TEXT_SOUND_ON);
    EXPECT_TRUE(SameRgb(Label().color, Root().settingsManager->colorGreen));
    EXPECT_EQ(Toggle().Name(), SM::BUTTON_SOUND_OFF);
    EXPECT_FALSE(PictureShown());
    EXPECT_EQ(Find(SM::BUTTON_SOUND_ON), nullptr);

    // The same button, now under its other name, turns sound back on.
    Press(SM::BUTTON_SOUND_OFF);
    EXPECT_FALSE(Root().characterValues->AudioAppStopped);
    const Volumes on = Now();
    EXPECT_EQ(on.effects, CharacterAudioManager::VOLUME_ONE_SHOT);
    EXPECT_EQ(on.ambience, CharacterAudioManager::VOLUME_AMBIENCE);
    EXPECT_EQ(on.hint, 1.0f);
    EXPECT_EQ(Label().text, SM::TEXT_SOUND_OFF);
    EXPECT_EQ(Toggle().Name(), SM::BUTTON_SOUND_ON);
    EXPECT_TRUE(PictureShown());
}

TEST_F(SettingsSoundTest, ThePressFadesTheTogglesFaceAndTheFormStillClosesAfterTheRename) {
    StartScene();
    OpenAbout();
    GameObject& toggle = Toggle();
    Press(SM::BUTTON_SOUND_ON);
    Animator* face = toggle.GetTransform().Child(0)->GetGameObject().GetComponent<Animator>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetCurrentStateInfo(0).name, SM::STATE_ALPHA);

    Press("Button_X");
    Seconds(1.0);
    EXPECT_EQ(Find("Form_About(Clone)"), nullptr);
    EXPECT_FALSE(Root().formsManager->IsFormOpened);
}

TEST_F(SettingsSoundTest, StoredSoundOffHoldsFromTheStartAndTheSwitchIsSavedWithTheRecord) {
    Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, 1);
    StartScene();
    const Volumes start = Now();
    EXPECT_EQ(start.effects, 0.0f);
    EXPECT_EQ(start.ambience, 0.0f);
    EXPECT_EQ(start.hint, 0.0f);
    OpenAbout();
    EXPECT_EQ(Label().text, SM::TEXT_SOUND_ON);
    EXPECT_EQ(Toggle().Name(), SM::BUTTON_SOUND_OFF);

    Press(SM::BUTTON_SOUND_OFF);
    // Written with the record's next save, not by the press itself.
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_AUDIO_APP_STATE, -1), 1);
    engine.SendApplicationFocus(false);
    Frames(1);
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_AUDIO_APP_STATE, -1), 0);
}

TEST_F(SettingsSoundTest, TheSocialLinkOpensTheConfiguredPage) {
    Configuration().links.socialLink = "https://social.example.com/our-cow";
    StartScene();
    OpenAbout();
    Press("Button_Instagram");
    EXPECT_EQ(LastUri(), "https://social.example.com/our-cow");
}

}  // namespace
}  // namespace mb
