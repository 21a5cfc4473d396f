// The About form's display choices in the real main scene: the text size steps through the
// offered sizes and round, reduce motion switches, both are stored under their keys, reach the
// engine at once and are read again at the next start; a stored size not offered reads as 100 %.
#include <gtest/gtest.h>

#include "platform/engine/display_settings.h"
#include "ui/display_choices.h"
#include "ui/form_components.h"
#include "ui/settings_fixture.h"
#include "ui/settings_manager.h"

namespace mb {
namespace {

using D = DisplayChoices;

class SettingsDisplayTest : public SettingsSceneTest {
  protected:
    // No rating prompt over the About form after a restart.
    SettingsDisplayTest() { Store().SetInt(MainPrefs::PREF_RATE, 2); }
    const DisplaySettings& Display() { return DisplaySettings::Of(engine); }
    std::string Label(size_t slot) {
        return Root().formsManager->FormComponentsInstance->textComponents[slot]->text;
    }
    // Runs of a canvas text at the current scale: base size 40 and a <size=60> part.
    std::vector<int> RunSizes() {
        Text& t = engine.CreateObject("Probe").AddComponent<Text>("a<size=60>b</size>", 40);
        std::vector<int> sizes;
        for (const TextRun& r : t.Runs()) sizes.push_back(r.size);
        return sizes;
    }
};

TEST_F(SettingsDisplayTest, TextSizeStepsRoundIsStoredAndScalesEveryText) {
    StartScene();
    OpenAbout();
    EXPECT_EQ(Label(SettingsManager::TEXT_TEXT_SIZE), "Text size 100%");
    EXPECT_EQ(RunSizes(), (std::vector<int>{40, 60}));

    Press(D::BUTTON_TEXT_SIZE);
    EXPECT_EQ(Store().GetInt(D::PREF_TEXT_SIZE, 0), 125);
    EXPECT_FLOAT_EQ(Display().textScale, 1.25f);
    EXPECT_EQ(Label(SettingsManager::TEXT_TEXT_SIZE), "Text size 125%");
    Press(D::BUTTON_TEXT_SIZE);
    EXPECT_EQ(RunSizes(), (std::vector<int>{60, 90}));
    Press(D::BUTTON_TEXT_SIZE);
    EXPECT_EQ(Store().GetInt(D::PREF_TEXT_SIZE, 0), 100) << "round to the first size";

    Press(D::BUTTON_TEXT_SIZE);
    Press(D::BUTTON_TEXT_SIZE);
    StartScene();
    EXPECT_FLOAT_EQ(Display().textScale, 1.5f) << "read again at the next start";
}

TEST_F(SettingsDisplayTest, ReduceMotionSwitchesAndIsStored) {
    StartScene();
    OpenAbout();
    EXPECT_EQ(Label(SettingsManager::TEXT_REDUCE_MOTION), "Reduce motion: Off");
    Press(D::BUTTON_REDUCE_MOTION);
    EXPECT_TRUE(Display().reduceMotion);
    EXPECT_EQ(Store().GetInt(D::PREF_REDUCE_MOTION, 0), 1);
    EXPECT_EQ(Label(SettingsManager::TEXT_REDUCE_MOTION), "Reduce motion: On");
    StartScene();
    EXPECT_TRUE(Display().reduceMotion);
    OpenAbout();
    Press(D::BUTTON_REDUCE_MOTION);
    EXPECT_FALSE(Display().reduceMotion);
    EXPECT_EQ(Store().GetInt(D::PREF_REDUCE_MOTION, 1), 0);
}

TEST_F(SettingsDisplayTest, AStoredSizeNotOfferedReadsAsTheDesignedSize) {
    for (int stored : {0, -150, 99, 151, 1000}) {
        Store().SetInt(D::PREF_TEXT_SIZE, stored);
        StartScene();
        EXPECT_FLOAT_EQ(Display().textScale, 1.0f) << stored;
    }
    Store().SetInt(D::PREF_TEXT_SIZE, 99);
    StartScene();
    OpenAbout();
    Press(D::BUTTON_TEXT_SIZE);
    EXPECT_EQ(Store().GetInt(D::PREF_TEXT_SIZE, 0), 125) << "steps on from 100 %";
}

TEST_F(SettingsDisplayTest, TheSoundToggleShowsTheStateByItsPictureNotOnlyByColour) {
    StartScene();
    OpenAbout();
    auto picture = [&]() {
        GameObject& toggle = Root()
                                 .formsManager->FormComponentsInstance
                                 ->buttonComponents[SettingsManager::BUTTON_SOUND]
                                 ->GetGameObject();
        return toggle.GetTransform()
            .Find("Face/Icon")
            ->GetGameObject()
            .GetComponent<Image>()
            ->sprite;
    };
    EXPECT_EQ(picture(), "sound_on");
    Press(SettingsManager::BUTTON_SOUND_ON);
    EXPECT_EQ(picture(), "sound_off");
    Press(SettingsManager::BUTTON_SOUND_OFF);
    EXPECT_EQ(picture(), "sound_on");
}

}  // namespace
}  // namespace mb
