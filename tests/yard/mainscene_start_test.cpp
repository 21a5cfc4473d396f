// The main scene's start sequence and per-frame wiring, seen through the real scene.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "cow/cow_controller.h"
#include "mainscene_fixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/observables.h"
#include "platform/notify/notifications.h"
#include "ui/events_manager.h"
#include "ui/forms_manager.h"
#include "ui/seasonal_content.h"
#include "ui/settings_manager.h"
#include "yard/level_up_manager.h"

namespace mb {
namespace {

TEST_F(MainSceneTest, TheStartPointsTheManagersAtTheRootAndLoadsTheRecord) {
    engine.LoadSceneNow(MAIN_SCENE);
    Main& root = Root();
    EXPECT_EQ(root.eventsManager->rows, nullptr);
    EXPECT_FALSE(root.characterValues->IsLoadPrefs);
    Frames(1);
    EXPECT_NE(root.eventsManager->rows, nullptr);
    EXPECT_EQ(root.formsManager->eventsManager, root.eventsManager);
    EXPECT_EQ(root.cowController->record, root.characterValues);
    EXPECT_EQ(root.settingsManager->record, root.characterValues);
    EXPECT_EQ(root.characterValues->main, &root);
    EXPECT_EQ(root.levelUpManager->main, &root);
    EXPECT_TRUE(root.characterValues->IsLoadPrefs);
    EXPECT_TRUE(root.characterValues->AlreadyRun);
    // The level-up effects start stopped.
    EXPECT_FALSE(root.levelUpManager->particlesGOLeafs->IsPlaying());
    EXPECT_FALSE(root.levelUpManager->particlesGORainbowLights->IsPlaying());
}

// A level-up earned in a side scene (the walk game writes XP above 100) is presented during the
// start: the record is loaded before the level-up manager shows the XP, and the forms manager can
// already open forms by then.
TEST_F(MainSceneTest, XpEarnedInASideSceneLevelsUpDuringTheStart) {
    Store().SetInt(MainPrefs::PREF_XP, 250);
    Store().SetInt(MainPrefs::PREF_LEVEL, 3);
    Store().SetInt(MainPrefs::PREF_COINS, 40);
    StartScene();
    EXPECT_EQ(Values().Level, 4);
    EXPECT_EQ(Values().XP, 0);
    EXPECT_EQ(Values().Coins, 50);
    EXPECT_EQ(TextOf(MainSceneNames::TEXT_LEVEL), "4");
    EXPECT_EQ(TextOf(MainSceneNames::TEXT_XP), "XP: 0%");
    EXPECT_TRUE(Root().levelUpManager->particlesGOLeafs->IsPlaying());
    FormsManager& forms = *Root().formsManager;
    EXPECT_EQ(forms.LastOpenedFormIndex, FormsManager::FORM_LEVEL_UP);
    EXPECT_TRUE(forms.IsFormOpened);
    EXPECT_TRUE(forms.currentForm.Alive());
}

TEST_F(MainSceneTest, NoLevelUpWithoutEnoughXp) {
    Store().SetInt(MainPrefs::PREF_XP, 99);
    StartScene();
    EXPECT_EQ(Values().Level, 1);
    EXPECT_EQ(Values().XP, 99);
    EXPECT_FALSE(Root().formsManager->IsFormOpened);
    EXPECT_FALSE(Root().levelUpManager->particlesGOLeafs->IsPlaying());
}

TEST_F(MainSceneTest, TheNotificationPermissionIsAskedAtEveryStartUntilGranted) {
    auto& notifications = engine.Module<Notifications>();
    notifications.SetPermissionAnswer(PermissionState::Denied);
    StartScene();
    Frames(1);  // requests are answered on the next frame
    EXPECT_EQ(notifications.Permission(POST_NOTIFICATIONS_PERMISSION), PermissionState::Denied);

    // Coming home again asks again; this time the player agrees.
    notifications.SetPermissionAnswer(PermissionState::Granted);
    engine.LoadScene(MAIN_SCENE);
    Frames(3);
    EXPECT_EQ(notifications.Permission(POST_NOTIFICATIONS_PERMISSION), PermissionState::Granted);
}

TEST_F(MainSceneTest, EveryCanvasButtonReportsToTheDispatcher) {
    StartScene();
    std::vector<Button*> buttons;
    Object(MainSceneNames::MAIN_CANVAS).GetComponentsInChildren(buttons);
    ASSERT_GE(buttons.size(), 10u);
    std::vector<std::string> names;
    // The seasonal toggles are bound to their manager instead (they play no click).
    const auto seasonal = [](const Transform* t) {
        for (; t != nullptr; t = t->Parent())
            if (t->GetGameObject().Name() == SeasonalNames::PANEL) return true;
        return false;
    };
    for (Button* b : buttons)
        if (!seasonal(&b->GetGameObject().GetTransform()))
            names.push_back(b->GetGameObject().Name());
    auto& audio = engine.Module<AudioSystem>();
    for (const std::string& name : names) {
        audio.ClearHistory();
        Press(name);
        // The dispatcher plays the click before it acts on the name.
        bool clicked = false;
        for (const PlayedSound& s : audio.History()) clicked |= s.clip == "click";
        EXPECT_TRUE(clicked) << name;
        // A button that opens a form (About) or the free-coins offer would cover the ones after it.
        Root().formsManager->HideFormFast();
        Root().videoAdCoinsManager->HideFormVideoAd();
        Frames(1);
    }
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// A store that cannot keep the player's progress is said on screen, once a run.
TEST_F(MainSceneTest, AStoreThatCannotKeepProgressIsToldOnScreenOnce) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mb-cannot-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where the store's folder should be";
    Store().Open(dir / "blocker" / "settings.db");
    const auto hint = [this] { return engine.Module<Observables>().Read("hint").value_or(""); };

    StartScene();
    EXPECT_EQ(hint().rfind("Progress cannot be saved: ", 0), 0u) << hint();
    Seconds(4);
    EXPECT_EQ(hint(), "");
    engine.SendApplicationFocus(false);  // a save that fails again
    engine.SendApplicationFocus(true);
    Frames(1);
    EXPECT_EQ(hint(), "") << "told once";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mb
