// The board scene: the top bar (back, level, pause), the board and tray, and the hint, shop and
// replay buttons under them.
#include <string>

#include "core/game_switcher_operations.h"
#include "core/rewarded_video_button.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/pz_board_controller.h"
#include "puzzle/pz_board_dialogs.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_scenes.h"
#include "puzzle/pz_screen_fader.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_toast.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

// The free hint for a video, asked for from the shop. It lives with the scene, not the dialog,
// so a video that ends after the shop closed still finds it to pay its hint.
void AddHintVideo(GameObject& root, Handle<GameSwitcherOperations> ops) {
    // The name is the link to the shop: PZShopDialog::WatchVideo() finds this object by it and
    // presses the button. A holder under another name would make the shop report that no video is
    // available.
    GameObject& holder = root.CreateChild(std::string(RewardedVideoButton::REWARDED_BUTTON_NAME));
    auto& button = holder.AddComponent<RewardedVideoButton>();
    button.gameSwitcherOperations = ops;
    // The callbacks keep the engine and nothing of root, so they stay independent of the scene
    // objects.
    Engine* engine = &root.GetEngine();
    button.showToast = [engine](std::string_view text, float seconds) {
        PZToast::Show(*engine, text, seconds);
    };
    button.playButtonSound = [engine]() { PZSound::Play(*engine, PZSoundKind::Button); };
    button.addHints = [engine](int hints) {
        engine->Module<PZGameState>().Hint(*engine).ChangeValue(hints);
        // Saved at once, so the hint earned by the video does not wait for some later save.
        PuzzlePrefs::Of(*engine).Save();
    };
}

}  // namespace

// Builds the scene from back to front: header, frame, tray, cells, pieces, then the lower buttons.
// The controller comes first because the later steps fill in its handles and the button callbacks
// refer to it.
void BuildBoardScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    // Templates belong to the engine, not the scene, so they may still be there from an earlier
    // visit. The two are registered together, so looking for one is enough.
    if (!engine.HasTemplate(PZDialogTemplateName(DialogType::Complete)))
        RegisterPZBoardDialogs(engine);
    PZCanvasParts ui = BuildPZCanvas(scene);
    GameObject& content = *ui.content;
    auto& board = AddPZController<PZBoardController>(scene, "PZ_Board", PZSceneNames::BOARD);
    GameObject& root = board.GetGameObject();
    board.gameSwitcherOperations = &root.AddComponent<GameSwitcherOperations>();
    // Callbacks look the board up through this Handle at each press instead of keeping a reference
    // that could outlive it.
    const Handle<PZBoardController> self(&board);

    // Top bar, lowered just enough to clear a banner.
    constexpr float BANNER_DROP = 80;
    GameObject& bar = BuildPZHeader(content, root, BANNER_DROP);
    auto& back = root.AddComponent<PZButtonGotoScene>();
    back.sceneIndex = PuzzleScenes::LEVEL_LIST;
    const Handle<PZButtonGotoScene> backHandle(&back);
    PZAddButton(bar, PZNames::BUTTON_BACK, {30, 1700, 140, 140}, pz_look::ORANGE, "arrow_left", "",
                [backHandle]() {
                    if (auto* b = backHandle.Get()) b->OnButtonClick();
                });
    board.levelText = &PZAddTitle(bar, "Level_Card", {240, 1700, 600, 140}, pz_look::PURPLE);
    PZAddButton(bar, "Button_Pause", {910, 1700, 140, 140}, pz_look::BLUE, "pause", "", [self]() {
        PZDialogController* d = PZDialogController::instance.Get();
        PZBoardController* b = self.Get();
        if (!d || !b) return;
        PZSound::Play(b->GetEngine(), PZSoundKind::Button);
        // The cast is needed because onReplay and onLevels exist only on PZPauseDialog. Both are
        // set before the dialog is shown; its buttons skip a callback that is empty.
        auto* pause = dynamic_cast<PZPauseDialog*>(d->GetDialog(DialogType::Pause));
        if (!pause) return;
        pause->onReplay = [self]() {
            if (PZBoardController* c = self.Get()) c->Replay();
        };
        Engine* e = &b->GetEngine();
        pause->onLevels = [e]() { PZLoadScene(*e, PuzzleScenes::LEVEL_LIST, true); };
        d->ShowDialog(*pause, DialogShow::REPLACE_CURRENT);
    });

    // The board's frame, its cells, the tray and the pieces over both.
    const Vec2 bc = PZBoardController::BOARD_CENTRE, ba = PZBoardController::BOARD_AREA;
    // The frame reaches 20 units past BOARD_AREA on each side: x = 540 - 490 - 20 = 30, y = 1130 -
    // 410 - 20 = 700, size 1020 by 860.
    ui_kit::AddImage(content, "Board_Frame",
                     {bc.x - ba.x / 2 - 20, bc.y - ba.y / 2 - 20, ba.x + 40, ba.y + 40}, "rounded",
                     Color{1, 1, 1, 0.16f});
    const Vec2 tc = PZBoardController::TRAY_CENTRE, ta = PZBoardController::TRAY_AREA;
    // The lip is as large as the tray but 14 units lower, at y 256 against 270, so a strip of it
    // shows under the tray's edge. The tray's top is at 690, which leaves 10 units to the board's
    // frame.
    ui_kit::AddImage(content, "Tray_Lip",
                     {tc.x - ta.x / 2 - 20, tc.y - ta.y / 2 - 34, ta.x + 40, ta.y + 40}, "rounded",
                     Color::Rgb(150, 120, 220));
    ui_kit::AddImage(content, "Tray",
                     {tc.x - ta.x / 2 - 20, tc.y - ta.y / 2 - 20, ta.x + 40, ta.y + 40}, "rounded",
                     Color::Rgb(236, 228, 252, 215));
    // Cells and pieces get a layer each, so a piece lies over the cells whatever the order in
    // which they are made. Both layers stretch over the same parent, so a point means the same
    // place in either.
    GameObject& cells = content.CreateChild("Board");
    cells.AddComponent<RectTransform>().Stretch();
    board.boardLayer = &cells;
    GameObject& pieces = content.CreateChild("Pieces");
    pieces.AddComponent<RectTransform>().Stretch();
    board.piecesLayer = &pieces;

    // Hints, the shop and replay.
    GameObject& hint = PZAddButton(content, "Button_Hint", {60, 80, 300, 150}, pz_look::ORANGE,
                                   "bulb", "Hint", [self]() {
                                       if (PZBoardController* b = self.Get()) b->ShowHint();
                                   });
    // The badge is placed relative to the hint button and sticks out of its corner: it ends at 330
    // of 300 across and 190 of 150 up.
    GameObject& badge =
        ui_kit::AddImage(hint, "Hint_Badge", {240, 100, 90, 90}, "circle", pz_look::RED)
            .GetGameObject();
    board.hintText =
        &ui_kit::AddText(badge, "Text_Hint_Count", {0, 0, 90, 90}, "0", 44, pz_look::WHITE, true);
    const Handle<GameSwitcherOperations> ops = board.gameSwitcherOperations;
    PZAddButton(content, "Button_Shop", {400, 80, 280, 150}, pz_look::GREEN, "shop", "Shop",
                [ops]() {
                    PZDialogController* d = PZDialogController::instance.Get();
                    if (!d) return;
                    auto* shop = dynamic_cast<PZShopDialog*>(d->GetDialog(DialogType::Shop));
                    if (!shop) return;
                    shop->PlayAudioClick();
                    // Set on each press, since PZShopDialog::Buy() buys nothing without it.
                    shop->gameSwitcherOperations = ops;
                    d->ShowDialog(*shop, DialogShow::REPLACE_CURRENT);
                });
    AddHintVideo(root, board.gameSwitcherOperations);
    PZAddButton(content, "Button_Replay", {720, 80, 300, 150}, pz_look::BLUE, "replay", "Replay",
                [self]() {
                    PZDialogController* d = PZDialogController::instance.Get();
                    if (!d) return;
                    // Unlike the pause dialog's replay, this one asks first. The empty braces are
                    // the "no" callback, which OnNoClick() skips.
                    d->ShowYesNoDialog(
                        "Replay", std::string(PZDialogTexts::REPLAY_QUESTION),
                        [self]() {
                            if (PZBoardController* b = self.Get()) b->Replay();
                        },
                        {}, DialogShow::STACK);
                });
    // The loading cover was made with the canvas, before everything above, so it must be moved to
    // the end to cover it all.
    ui.loading->GetTransform().SetAsLastSibling();
}

}  // namespace mb
