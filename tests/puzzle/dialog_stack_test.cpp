// The puzzle's dialog stack and screen fader, with the real dialog templates on a bare scene.
#include "game_test.h"

#include "platform/engine/input.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_dialog_controller.h"
#include "puzzle/pz_screen_fader.h"

namespace mb {
namespace {

// Drives the dialog controller and the screen fader frame by frame in a real engine. The fixture
// registers two small scenes, each with a canvas and a dialog controller, and loads the first. The
// tests show, stack, replace and close dialogs through the controller's static instance, letting
// time pass so that closing clips can end. The last test adds a fader that outlives its scene and
// follows it through a load from one scene to the other.
class DialogStackTest : public GameTest {
  protected:
    DialogStackTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterPZDialogTemplates(engine);
        // The letter at index 8 picks the scene's number: 'A' gives 5 and 'B' gives 6, the number
        // the fade test loads.
        for (const char* name : {"Dialogs_A", "Dialogs_B"})
            engine.RegisterScene(name, name[8] == 'A' ? 5 : 6, [](Scene& scene) {
                GameObject& canvas = scene.CreateObject("Canvas");
                canvas.AddComponent<Canvas>();
                GameObject& area = canvas.CreateChild("Dialogs");
                area.AddComponent<RectTransform>().Stretch();
                auto& c = area.AddComponent<PZDialogController>();
                for (int t = 0; t < DIALOG_TYPE_COUNT; ++t)
                    c.baseDialogs[t] = PZDialogTemplateName(static_cast<DialogType>(t));
            });
        engine.LoadSceneNow("Dialogs_A");
        Frames(1);
    }

    PZDialogController& Dialogs() { return *PZDialogController::instance.Get(); }
    // The extra 0.05 s carries the clock past the end of the closing clip, so the dialog is really
    // gone afterwards.
    void CloseTakes() { Seconds(PZDialogTexts::CLOSE_SECONDS + 0.05); }
};

TEST_F(DialogStackTest, ASecondDialogIsRefusedWhileOneIsOpen) {
    PZDialog* pause = Dialogs().ShowDialog(DialogType::Pause);
    ASSERT_NE(pause, nullptr);
    Frames(1);
    // Without a DialogShow argument an open dialog wins: the call returns null and the stack stays
    // as it was.
    EXPECT_EQ(Dialogs().ShowDialog(DialogType::Shop), nullptr);
    Frames(1);
    EXPECT_EQ(Dialogs().Current(), pause);
    EXPECT_EQ(Dialogs().StackSize(), 1u);
    EXPECT_FALSE(Shown(PZDialogTemplateName(DialogType::Shop) + "(Clone)"));
}

TEST_F(DialogStackTest, ReplacingClosesTheOldOneAndTheLastCloseSaysAllClosed) {
    int closedEvents = 0;
    Dialogs().onDialogsClosed.Connect([&closedEvents]() { ++closedEvents; });
    PZDialog* pause = Dialogs().ShowDialog(DialogType::Pause);
    Seconds(0.5);
    PZDialog* shop = Dialogs().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(Dialogs().Current(), shop);
    EXPECT_EQ(Dialogs().StackSize(), 2u);  // the old one until its closing clip ends
    // Taken while the dialog still exists, because the raw pointer must not be followed once the
    // closing clip has ended.
    const Handle<PZDialog> old(pause);
    CloseTakes();
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(Dialogs().StackSize(), 1u);
    EXPECT_EQ(Dialogs().Current(), shop);
    // One dialog is still open, so the old one's end must not count as all closed.
    EXPECT_EQ(closedEvents, 0);

    Seconds(0.5);
    Dialogs().CloseCurrentDialog();
    CloseTakes();
    EXPECT_FALSE(Dialogs().IsDialogShowing());
    EXPECT_EQ(Dialogs().StackSize(), 0u);
    EXPECT_EQ(closedEvents, 1);
}

TEST_F(DialogStackTest, AStackedYesNoHidesTheDialogBelowUntilItCloses) {
    PZDialog* pause = Dialogs().ShowDialog(DialogType::Pause);
    Seconds(0.5);
    bool yes = false;
    Dialogs().ShowYesNoDialog(
        "", std::string(PZDialogTexts::REPLAY_QUESTION), [&yes]() { yes = true; }, nullptr,
        DialogShow::STACK);
    Frames(1);
    // Hidden but not destroyed, which is why the pause pointer can still be used here and after
    // the question closes.
    EXPECT_FALSE(pause->GetGameObject().ActiveSelf());
    EXPECT_EQ(Dialogs().StackSize(), 2u);
    Press("Button_Yes");
    EXPECT_TRUE(yes);
    CloseTakes();
    EXPECT_EQ(Dialogs().Current(), pause);
    EXPECT_TRUE(pause->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pause->IsShowing());
    EXPECT_EQ(Dialogs().StackSize(), 1u);
}

TEST_F(DialogStackTest, TheBackKeyClosesOnlyTheTopDialogAndIsNotFreeThatFrame) {
    Dialogs().ShowDialog(DialogType::Pause);
    Seconds(0.5);
    Dialogs().ShowDialog(DialogType::Shop, DialogShow::STACK);
    Seconds(0.5);
    In().QueueBackKey();
    Frames(1);
    // The press was spent on the shop dialog, so other users of the key must not act on it in the
    // same frame.
    EXPECT_FALSE(Dialogs().BackKeyFree());
    CloseTakes();
    ASSERT_TRUE(Dialogs().IsDialogShowing());
    EXPECT_TRUE(Dialogs().IsDialogShowing(DialogType::Pause));
    Seconds(0.5);
    In().QueueBackKey();
    Frames(1);
    CloseTakes();
    EXPECT_FALSE(Dialogs().IsDialogShowing());
    // With the stack empty nothing takes the press, so this time it is left for others.
    In().QueueBackKey();
    Frames(1);
    EXPECT_TRUE(Dialogs().BackKeyFree());
}

TEST_F(DialogStackTest, AFadeOutThenALoadLeavesTheNewSceneFadingIn) {
    GameObject& services = engine.CreateObject("Services");
    services.AddComponent<Canvas>();
    GameObject& cover = services.CreateChild("Fader");
    cover.AddComponent<RectTransform>().Stretch();
    Image& image = cover.AddComponent<Image>("", Color{0, 0, 0, 1});
    cover.AddComponent<Animator>(PZScreenFader::Controller());
    auto& fader = cover.AddComponent<PZScreenFader>();
    fader.image = &image;
    // The image and animator are read again after the load, so their object has to survive the
    // change of scene.
    engine.DontDestroyOnLoad(services);
    Frames(1);

    PZLoadScene(engine, 6, true);
    Seconds(PZScreenFader::DURATION / 2);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Dialogs_A");  // the load waits for the fade
    EXPECT_TRUE(image.Enabled());
    // Together the two waits last DURATION + 0.05 s, just past the end of the fade out.
    Seconds(PZScreenFader::DURATION / 2 + 0.05);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Dialogs_B");
    Frames(2);
    Animator& anim = *cover.GetComponent<Animator>();
    EXPECT_EQ(anim.GetCurrentStateInfo().name, PZScreenFader::STATE_IN);
    Seconds(PZScreenFader::DURATION + 0.05);
    EXPECT_FALSE(image.Enabled());
    EXPECT_EQ(anim.GetCurrentStateInfo().name, PZScreenFader::STATE_CLEAR);
}

}  // namespace
}  // namespace mb
