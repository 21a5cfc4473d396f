/*
 * Builds the complete dialog and the level gift dialog as templates and carries out what their
 * buttons do. Each builder adds the dialog component, lets BuildDialogFrame() make the card, adds
 * its own pictures, texts and buttons, and calls FinishDialog() last. The button callbacks hold a
 * Handle, so a press does nothing once the dialog is gone. The complete dialog takes its coins
 * from the board controller, and the gift goes from closed through a shake to open.
 */
#include "puzzle/pz_board_dialogs.h"

#include <string>

#include <fmt/format.h>

#include "core/game_switcher_operations.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/pz_board_controller.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_screen_fader.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;

void BuildComplete(GameObject& root) {
    auto& dialog = root.AddComponent<CompleteDialog>();
    GameObject& card = BuildDialogFrame(root, 760, pz_look::GREEN, "Level Complete!", dialog);
    // The message field covers y 250 to 590 on this 760-high card, where the stars and coins go,
    // so it is switched off.
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    // Star i stands at x = 220 + 170 * i, so at 220, 390 and 560; the middle one sits 40 units
    // higher.
    for (int i = 0; i < 3; ++i)
        AddImage(card, "Star",
                 {220 + 170.0f * static_cast<float>(i), 460 + (i == 1 ? 40.0f : 0), 150, 150},
                 "star", pz_look::WHITE);
    dialog.textCoins = &PZAddCoinsPill(card, "Text_Complete_Coins", {270, 280, 360, 130}, "+0", 68);
    const Handle<CompleteDialog> self(&dialog);
    PZAddButton(card, "Button_Replay", {80, 70, 340, 150}, pz_look::BLUE, "replay", "Replay",
                [self]() {
                    if (auto* d = self.Get()) d->OnReplay();
                });
    PZAddButton(card, "Button_Next", {480, 70, 340, 150}, pz_look::GREEN, "arrow_right", "Next",
                [self]() {
                    if (auto* d = self.Get()) d->OnNext();
                });
    FinishDialog(root, dialog);
}

void BuildGift(GameObject& root) {
    auto& dialog = root.AddComponent<PZLevelGiftDialog>();
    dialog.minHint = PZBoardController::GIFT_MIN_HINT;
    dialog.maxHint = PZBoardController::GIFT_MAX_HINT;
    GameObject& card = BuildDialogFrame(root, 820, pz_look::ORANGE, "A Gift!", dialog);
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    dialog.box =
        &AddImage(card, "Gift_Box", {300, 300, 300, 300}, "gift", pz_look::WHITE).GetGameObject();
    GameObject& one =
        AddImage(card, "Hint_Single", {340, 330, 220, 220}, "bulb", pz_look::WHITE).GetGameObject();
    GameObject& many = ui_kit::Place(card, "Hints_Several", {200, 300, 500, 300}).GetGameObject();
    AddImage(many, "Bulb_1", {0, 40, 200, 200}, "bulb", pz_look::WHITE);
    AddImage(many, "Bulb_2", {150, 90, 200, 200}, "bulb", pz_look::WHITE);
    AddImage(many, "Bulb_3", {300, 40, 200, 200}, "bulb", pz_look::WHITE);
    // Both hint pictures share the box's place, so they start hidden until Open() swaps one of
    // them in.
    one.SetActive(false);
    many.SetActive(false);
    dialog.singleHint = &one;
    dialog.severalHints = &many;
    dialog.textCongrats = &AddText(card, "Text_Congrats", {60, 600, 780, 90}, "Open your gift!", 48,
                                   pz_look::INK, true);
    dialog.textCount = &AddText(card, "Text_Gift_Count", {560, 280, 200, 100}, "", 64,
                                pz_look::Darker(pz_look::ORANGE, 0.3f), true);
    const Handle<PZLevelGiftDialog> self(&dialog);
    GameObject& ok =
        PZAddButton(card, "Button_Ok", {250, 70, 400, 150}, pz_look::GREEN, "", "Open", [self]() {
            if (auto* d = self.Get()) d->OnOk();
        });
    // Kept so that Open() can change the label later. The chain has no null check: the button must
    // have a child named "Label".
    dialog.buttonLabel = ok.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>();
    FinishDialog(root, dialog);
}

}  // namespace

// The coins are read once, here, so the board must have set Coins before this dialog starts.
// Without a board the text is "+0".
void CompleteDialog::Start() {
    PZDialog::Start();
    const PZBoardController* board = PZBoardController::instance.Get();
    if (Text* t = textCoins.Get()) t->text = fmt::format("+{}", board ? board->Coins : 0);
    if (board)
        if (GameSwitcherOperations* ops = board->gameSwitcherOperations.Get())
            ops->ShowInterstitialAd(1);
}

void CompleteDialog::OnReplay() {
    Close();
    PlayAudioClick();
    if (PZBoardController* b = PZBoardController::instance.Get()) b->Replay();
}

void CompleteDialog::OnNext() {
    Close();
    PlayAudioClick();
    PZGameState& state = GetEngine().Module<PZGameState>();
    // A next level of 0 or less means only the scene changes and chosenLevel stays. It is set
    // before the load so that the next scene can read it.
    const NextStep next = NextAfterComplete(state.chosenLevel);
    if (next.level > 0) state.chosenLevel = next.level;
    PZLoadScene(GetEngine(), next.sceneIndex, true);
}

// One button with three meanings: the first press starts the shake, a press during the shake only
// clicks, and a press after the gift is open closes the dialog. opening_ is not reset, so
// OpenGift() runs once per dialog.
void PZLevelGiftDialog::OnOk() {
    PlayAudioClick();
    if (opened_) {
        Close();
        return;
    }
    if (opening_) return;
    opening_ = true;
    Tweens& tweens = GetEngine().Module<Tweens>();
    if (GameObject* b = box.Get()) {
        // 4 loops of 0.25 s make 1.0 s and 8 of 0.12 s make 0.96 s, which fits the one-second
        // delay before Open().
        tweens.Scale(b, {1.25f, 0.8f, 1}, 0.25f).SetLoops(4, LoopType::PingPong);
        tweens.RotateZ(b, 10, 0.12f).SetLoops(8, LoopType::PingPong);
    }
    const Handle<PZLevelGiftDialog> self(this);
    tweens.Delay(
        1.0f,
        [self]() {
            if (PZLevelGiftDialog* d = self.Get()) d->Open();
        },
        &GetGameObject());
}

void PZLevelGiftDialog::Open() {
    opened_ = true;
    Engine& engine = GetEngine();
    // n decides pictures and texts together: 1 shows the single bulb and leaves the count empty, 3
    // shows the group of bulbs and " x3".
    const int n = OpenGift(engine, engine.Module<Runtime>().random, minHint, maxHint);
    if (GameObject* b = box.Get()) b->SetActive(false);
    if (GameObject* o = singleHint.Get()) o->SetActive(n < 2);
    if (GameObject* o = severalHints.Get()) o->SetActive(n >= 2);
    if (n >= 2) {
        if (Text* t = textCongrats.Get())
            t->text = "Congratulations! You got " + std::to_string(n) + " hints";
        if (Text* t = textCount.Get()) t->text = " x" + std::to_string(n);
    } else if (Text* t = textCongrats.Get()) {
        t->text = "Congratulations! You got a hint";
    }
    if (Text* t = buttonLabel.Get()) t->text = "Great!";
}

void RegisterPZBoardDialogs(Engine& engine) {
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Complete), BuildComplete);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::LevelGift), BuildGift);
}

}  // namespace mb
