/*
 * Builds the standard dialogs (question, OK, quit, pause, shop) as templates, and supplies the
 * frame, animation and close button that other dialogs use too. A builder runs in a fixed order:
 * component, BuildDialogFrame(), contents, FinishDialog(). The buttons reach their dialog through
 * a Handle and call its methods or its callbacks, which the opener may set. The shop's own methods
 * at run time buy hint packs, start the free video and report the result in a toast.
 */
#include "puzzle/pz_dialog_content.h"

#include <string>
#include <vector>

#include "core/game_switcher_operations.h"
#include "core/rewarded_video_button.h"
#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/pz_toast.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;
using T = PZDialogTexts;

// The positions on the cards are laid out against this width. Two answer buttons of 340 at x 80
// and 480 leave 80 at each edge and 60 between them.
constexpr float CARD_WIDTH = 900;

template <class D>
Handle<D> HandleOf(D& d) {
    return Handle<D>(&d);
}

// --- Standard dialogs ---

// The answer buttons of a question, side by side at the card's foot.
void AddAnswerButtons(GameObject& card, PZYesNoDialog& dialog, std::string_view yes, Color yesColor,
                      std::string_view no, Color noColor) {
    const Handle<PZYesNoDialog> self = HandleOf(dialog);
    PZAddButton(card, "Button_Yes", {80, 70, 340, 150}, yesColor, "", yes, [self]() {
        if (auto* d = self.Get()) d->OnYesClick();
    });
    PZAddButton(card, "Button_No", {480, 70, 340, 150}, noColor, "", no, [self]() {
        if (auto* d = self.Get()) d->OnNoClick();
    });
}

void BuildYesNo(GameObject& root) {
    auto& dialog = root.AddComponent<PZYesNoDialog>();
    // Title and message stay empty here and can be filled for each question through dialog.title
    // and dialog.message.
    GameObject& card = BuildDialogFrame(root, 620, pz_look::PURPLE, "", dialog);
    AddAnswerButtons(card, dialog, "Yes", pz_look::GREEN, "No", pz_look::RED);
    FinishDialog(root, dialog);
}

void BuildOk(GameObject& root) {
    auto& dialog = root.AddComponent<PZOkDialog>();
    GameObject& card = BuildDialogFrame(root, 620, pz_look::BLUE, "", dialog);
    const Handle<PZOkDialog> self = HandleOf(dialog);
    PZAddButton(card, "Button_Ok", {250, 70, 400, 150}, pz_look::GREEN, "", "OK", [self]() {
        if (auto* d = self.Get()) d->OnOkClick();
    });
    FinishDialog(root, dialog);
}

void BuildQuit(GameObject& root) {
    auto& dialog = root.AddComponent<PZQuitGameDialog>();
    GameObject& card = BuildDialogFrame(root, 620, pz_look::RED, T::QUIT_TITLE, dialog);
    if (Text* m = dialog.message.Get()) m->text = std::string(T::QUIT_QUESTION);
    Engine* engine = &root.GetEngine();
    // Prefs are saved before the quit is requested, so the save does not depend on what still runs
    // afterwards. OnYesClick() calls this before it plays the click and closes the dialog.
    dialog.onYesClick = [engine]() {
        engine->Module<Prefs>().Save();
        engine->Module<Services>().Lifecycle().RequestQuit();
    };
    // The colours are the reverse of the plain question's: here "yes" ends the game, so it is the
    // red one.
    AddAnswerButtons(card, dialog, "Quit", pz_look::RED, "Stay", pz_look::GREEN);
    FinishDialog(root, dialog);
}

void BuildPause(GameObject& root) {
    auto& dialog = root.AddComponent<PZPauseDialog>();
    GameObject& card = BuildDialogFrame(root, 820, pz_look::ORANGE, T::PAUSE_TITLE, dialog);
    // On this card the message would span y 250 to 650, right across the upper two buttons.
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    const Handle<PZPauseDialog> self = HandleOf(dialog);
    PZAddButton(card, "Button_Resume", {150, 470, 600, 150}, pz_look::GREEN, "arrow_right",
                "Resume", [self]() {
                    if (auto* d = self.Get()) {
                        d->PlayAudioClick();
                        d->Close();
                    }
                });
    PZAddButton(card, "Button_Replay", {150, 280, 600, 150}, pz_look::BLUE, "replay", "Replay",
                [self]() {
                    if (auto* d = self.Get()) {
                        // Closing starts before the callback, so the dialog is already on its way
                        // out when the replay begins.
                        d->Close();
                        d->PlayAudioClick();
                        if (d->onReplay) d->onReplay();
                    }
                });
    PZAddButton(card, "Button_Levels", {150, 90, 600, 150}, pz_look::PURPLE, "hexagon", "Levels",
                [self]() {
                    if (auto* d = self.Get()) {
                        d->PlayAudioClick();
                        // No Close() here: the board scene sets onLevels to load the level list,
                        // which leaves this scene.
                        if (d->onLevels) d->onLevels();
                    }
                });
    AddDialogCloseButton(card, dialog);
    FinishDialog(root, dialog);
}

void BuildShop(GameObject& root) {
    auto& dialog = root.AddComponent<PZShopDialog>();
    GameObject& card = BuildDialogFrame(root, 1000, pz_look::BLUE, T::SHOP_TITLE, dialog);
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    dialog.coinsText = &PZAddCoinsPill(card, "Text_Shop_Coins", {300, 760, 300, 100}, "0", 56);
    const Handle<PZShopDialog> self = HandleOf(dialog);
    // Row i starts at y = 540 - 210 * i and is 180 high, which leaves a gap of 30. Rows 0, 1 and 2
    // lie at 540, 330 and 120; a row 3 would start at -90, below the card's foot.
    const auto row = [&card](int i, std::string_view icon, int hints) -> GameObject& {
        GameObject& r = AddImage(card, "Product_" + std::to_string(i),
                                 {70, 540 - 210.0f * static_cast<float>(i), 760, 180}, "rounded",
                                 Color::Rgb(240, 236, 250))
                            .GetGameObject();
        AddImage(r, "Icon", {25, 25, 130, 130}, std::string(icon), pz_look::WHITE);
        AddText(r, "Text_Num_Hint", {160, 0, 290, 180},
                std::to_string(hints) + (hints == 1 ? " hint" : " hints"), 56, pz_look::INK, true);
        return r;
    };
    // The free video takes row 0, so pack i goes to row i + 1.
    GameObject& free = row(0, "video", RewardedVideoButton::REWARD_HINTS);
    PZAddButton(free, "Button_Watch_Video", {460, 30, 270, 120}, pz_look::BLUE, "video", "Free",
                [self]() {
                    if (auto* d = self.Get()) d->WatchVideo();
                });
    int i = 0;
    for (const HintPack& p : HINT_PACKS) {
        GameObject& r = row(i + 1, "bulb", p.hints);
        // Looked up by the name that row() gives the text, without a null check, so both names
        // must change together. The same holds for "Label" below.
        dialog.numHintTexts.emplace_back(
            r.GetTransform().Find("Text_Num_Hint")->GetGameObject().GetComponent<Text>());
        // The callback copies i, the index in HINT_PACKS that Buy() expects, not the row number.
        GameObject& buy = PZAddButton(r, "Button_Buy_" + std::to_string(i), {460, 30, 270, 120},
                                      pz_look::GREEN, "coin", std::to_string(p.price), [self, i]() {
                                          if (auto* d = self.Get()) d->Buy(i);
                                      });
        dialog.priceTexts.emplace_back(
            buy.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>());
        ++i;
    }
    AddDialogCloseButton(card, dialog);
    FinishDialog(root, dialog);
}

}  // namespace

// --- Shop ---

void PZShopDialog::Start() {
    PZDialog::Start();
    ShowCoins();
}

// The text does not follow the balance by itself: it is refreshed at the start and after each
// purchase.
void PZShopDialog::ShowCoins() {
    if (Text* t = coinsText.Get()) t->text = std::to_string(CoinsBalance(GetEngine()));
}

void PZShopDialog::Buy(int pack) {
    PlayAudioClick();
    GameSwitcherOperations* ops = gameSwitcherOperations.Get();
    // The index is checked before HINT_PACKS is read. A bad index or a missing ops ends the
    // purchase after the click, without a toast.
    if (pack < 0 || pack >= static_cast<int>(std::size(HINT_PACKS)) || !ops) return;
    const HintPack p = HINT_PACKS[pack];
    // A false result is reported as too few coins, and the shown balance is left as it was.
    if (!BuyHints(GetEngine(), *ops, p)) {
        PZToast::Show(GetEngine(), TEXT_NOT_ENOUGH_COINS, TOAST_SECONDS);
        return;
    }
    ShowCoins();
    PZToast::Show(GetEngine(), BoughtText(p.hints), TOAST_SECONDS);
}

void PZShopDialog::WatchVideo() {
    // The video button belongs to the scene, so it is searched for by name on each press and may
    // be absent, in which case the player gets a toast instead.
    GameObject* o = GetEngine().Find(RewardedVideoButton::REWARDED_BUTTON_NAME);
    RewardedVideoButton* button = o ? o->GetComponent<RewardedVideoButton>() : nullptr;
    if (button) {
        // The button has its own playButtonSound, so no click is played on this path.
        button->OnClick();
        return;
    }
    PlayAudioClick();
    PZToast::Show(GetEngine(), RewardedVideoButton::TEXT_AD_NOT_AVAILABLE,
                  RewardedVideoButton::NOT_AVAILABLE_SECONDS);
}

std::string PZShopDialog::BoughtText(int hints) {
    return "You bought " + std::to_string(hints) + " hints";
}

std::string PZDialogTemplateName(DialogType type) {
    // Indexed by the value of DialogType, so the order must match the enum, and a new type needs a
    // name here and a higher DIALOG_TYPE_COUNT. Names may differ from the enum's: InviteFriends
    // gives "PZ_Dialog_Invite".
    static constexpr std::string_view NAMES[DIALOG_TYPE_COUNT] = {
        "QuitGame", "Pause",       "Settings", "YesNo",     "Ok",       "Shop",
        "Invite",   "PromoteQuit", "Complete", "DailyGift", "LevelGift"};
    return "PZ_Dialog_" + std::string(NAMES[static_cast<int>(type)]);
}

// Builds the state machine for one dialog. The fading paths are collected from what lies under
// "Panel" at this moment, so anything added later would scale with the panel but get no alpha
// track. Without a panel nothing fades.
std::shared_ptr<const AnimatorController> PZDialogAnimation(const GameObject& root) {
    const GameObject* panel = nullptr;
    for (const auto& c : root.Children())
        if (c->Name() == "Panel") panel = c.get();
    std::vector<std::string> faded;
    if (panel) ui_kit::CollectFaded(*panel, "Panel", faded);
    // Adds one alpha track with the same keys for each path. Only the first of a key's four
    // numbers is used here, from 0 for clear to 1 for opaque.
    auto alpha = [](ControllerBuilder& b, const std::vector<std::string>& paths,
                    std::vector<Keyframe> keys) {
        for (const std::string& p : paths) b.AddTrack(ui_kit::AlphaTrack(p, keys));
    };
    ControllerBuilder b("PZ_Dialog");
    // Idle is the only state that reacts to the triggers; Show and Hide move on by themselves
    // through Next().
    b.State(std::string(PZDialog::STATE_IDLE), 1, LOOP)
        .Default()
        .Scale("Panel", {{0, {1, 1, 1}}, {1, {1, 1, 1}}})
        .To(std::string(PZDialog::STATE_SHOW))
        .OnTrigger(std::string(PZDialog::TRIGGER_SHOW))
        .To(std::string(PZDialog::STATE_HIDE))
        .OnTrigger(std::string(PZDialog::TRIGGER_HIDE));
    // The panel grows from 0.6 past its full size to 1.06 and settles at 1. The fade is complete
    // at key 0.5, before the scale peaks at 0.7.
    b.State(std::string(PZDialog::STATE_SHOW), T::OPEN_SECONDS)
        .Next(std::string(PZDialog::STATE_IDLE))
        .Scale("Panel", {{0, {0.6f, 0.6f, 1}}, {0.7f, {1.06f, 1.06f, 1}}, {1, {1, 1, 1}}},
               Ease::Smooth);
    alpha(b, faded, {{0, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}, {1, {1, 0, 0, 0}}});
    b.State(std::string(PZDialog::STATE_HIDE), T::CLOSE_SECONDS)
        .Next("Hidden")
        .Scale("Panel", {{0, {1, 1, 1}}, {0.3f, {1.04f, 1.04f, 1}}, {1, {0.7f, 0.7f, 1}}},
               Ease::Smooth);
    alpha(b, faded, {{0, {1, 0, 0, 0}}, {1, {0, 0, 0, 0}}});
    // Hide leads here and not to Idle, because Idle holds the panel at full size and it would pop
    // back before the object is destroyed. These values repeat the last keys of Hide: scale 0.7,
    // alpha 0.
    b.State("Hidden", 1, LOOP).Scale("Panel", {{0, {0.7f, 0.7f, 1}}, {1, {0.7f, 0.7f, 1}}});
    alpha(b, faded, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}});
    return b.Build();
}

// Makes the parts the dialogs share: a stretched root, the panel, and a centred card with ribbon
// and title. It also fills in dialog.title, dialog.message and the closing state. The animator is
// left to FinishDialog(), since the caller still has to add the card's contents.
GameObject& BuildDialogFrame(GameObject& root, float cardHeight, Color ribbon,
                             std::string_view title, PZDialog& dialog) {
    auto& rt = root.AddComponent<RectTransform>();
    rt.Stretch();
    const Rect r{(REFERENCE_WIDTH - CARD_WIDTH) / 2, (REFERENCE_HEIGHT - cardHeight) / 2,
                 CARD_WIDTH, cardHeight};
    // The panel spans the screen so it scales about the middle; the card sits in it.
    GameObject& panel =
        ui_kit::Place(root, "Panel", {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT}).GetGameObject();
    Handle<Text> titleText;
    GameObject& card = PZAddCard(panel, "Card", r, ribbon, title, &titleText);
    dialog.title = titleText;
    // The field starts at 250, above the foot buttons that end at 220, and stops 170 below the
    // card's top. On a 620-high card that leaves 200 units.
    Text& message = AddText(card, "Text_Message", {70, 250, CARD_WIDTH - 140, cardHeight - 420}, "",
                            52, pz_look::INK);
    dialog.message = &message;
    // Must name a state that PZDialogAnimation() builds, or Close() would skip the closing clip.
    dialog.hidingAnimation = std::string(PZDialog::STATE_HIDE);
    return card;
}

// Call this last: the animation is built from the children that exist now.
void FinishDialog(GameObject& root, PZDialog& dialog) {
    Animator& anim = root.AddComponent<Animator>(PZDialogAnimation(root));
    dialog.anim = &anim;
}

void AddDialogCloseButton(GameObject& card, PZDialog& dialog) {
    // The button overhangs the card's top right corner. On a 900 by 820 card it starts at 770, 730
    // and, being 140 wide and high, ends 10 past the right edge and 50 above the top. The fixed
    // place serves a card whose width is not set.
    const Rect r = card.GetComponent<RectTransform>()->sizeDelta.x > 0
                       ? Rect{card.GetComponent<RectTransform>()->sizeDelta.x - 130,
                              card.GetComponent<RectTransform>()->sizeDelta.y - 90, 140, 140}
                       : Rect{760, 500, 140, 140};
    GameObject& close = ui_kit::Place(card, "Button_Close", r).GetGameObject();
    close.AddComponent<Image>("close", pz_look::WHITE);
    const Handle<PZDialog> self(&dialog);
    close.AddComponent<Button>().onClick = [self](GameObject&) {
        if (PZDialog* d = self.Get()) {
            // Sent before Close(), so listeners can tell this button from other ways of closing
            // while the dialog still shows.
            d->onButtonCloseClicked.Emit(d);
            d->PlayAudioClick();
            d->Close();
        }
    };
}

// Ties each builder to the name PZDialogTemplateName() gives its type. The complete and level gift
// dialogs are not among them: RegisterPZBoardDialogs() adds those when the board scene is built.
void RegisterPZDialogTemplates(Engine& engine) {
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::YesNo), BuildYesNo);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Ok), BuildOk);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::QuitGame), BuildQuit);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Pause), BuildPause);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Shop), BuildShop);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Settings), BuildSettingsDialog);
}

}  // namespace mb
