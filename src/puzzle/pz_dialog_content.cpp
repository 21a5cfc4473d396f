#include "puzzle/pz_dialog_content.h"

#include <string>
#include <vector>

#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;
using T = PZDialogTexts;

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
    dialog.onYesClick = [engine]() {
        engine->Module<Prefs>().Save();
        engine->Module<Services>().Lifecycle().RequestQuit();
    };
    AddAnswerButtons(card, dialog, "Quit", pz_look::RED, "Stay", pz_look::GREEN);
    FinishDialog(root, dialog);
}

void BuildPause(GameObject& root) {
    auto& dialog = root.AddComponent<PZPauseDialog>();
    GameObject& card = BuildDialogFrame(root, 820, pz_look::ORANGE, T::PAUSE_TITLE, dialog);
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
                        d->Close();
                        d->PlayAudioClick();
                        if (d->onReplay) d->onReplay();
                    }
                });
    PZAddButton(card, "Button_Levels", {150, 90, 600, 150}, pz_look::PURPLE, "hexagon", "Levels",
                [self]() {
                    if (auto* d = self.Get()) {
                        d->PlayAudioClick();
                        if (d->onLevels) d->onLevels();
                    }
                });
    AddDialogCloseButton(card, dialog);
    FinishDialog(root, dialog);
}

// Hint packs on sale; a product button only sounds, as no payment is wired in.
void BuildShop(GameObject& root) {
    auto& dialog = root.AddComponent<PZShopDialog>();
    GameObject& card = BuildDialogFrame(root, 900, pz_look::BLUE, T::SHOP_TITLE, dialog);
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    struct Pack {
        int hints;
        std::string_view price;
    };
    constexpr Pack PACKS[] = {{5, "0.99"}, {15, "1.99"}, {40, "3.99"}};
    const Handle<PZShopDialog> self = HandleOf(dialog);
    float y = 560;
    int i = 0;
    for (const Pack& p : PACKS) {
        GameObject& row = AddImage(card, "Product_" + std::to_string(i), {70, y, 760, 170},
                                   "rounded", Color::Rgb(240, 236, 250))
                              .GetGameObject();
        AddImage(row, "Bulb", {20, 20, 130, 130}, "bulb", pz_look::WHITE);
        AddText(row, "Text_Num_Hint", {160, 0, 280, 170}, std::to_string(p.hints) + " hints", 56,
                pz_look::INK, true);
        PZAddButton(row, "Button_Buy_" + std::to_string(i), {470, 25, 260, 120}, pz_look::GREEN, "",
                    p.price, [self]() {
                        if (auto* d = self.Get()) d->PlayAudioClick();
                    });
        y -= 220;
        ++i;
    }
    AddDialogCloseButton(card, dialog);
    FinishDialog(root, dialog);
}

}  // namespace

std::string PZDialogTemplateName(DialogType type) {
    static constexpr std::string_view NAMES[DIALOG_TYPE_COUNT] = {
        "QuitGame", "Pause",       "Settings", "YesNo",     "Ok",       "Shop",
        "Invite",   "PromoteQuit", "Complete", "DailyGift", "LevelGift"};
    return "PZ_Dialog_" + std::string(NAMES[static_cast<int>(type)]);
}

std::shared_ptr<const AnimatorController> PZDialogAnimation(const GameObject& root) {
    const GameObject* panel = nullptr;
    for (const auto& c : root.Children())
        if (c->Name() == "Panel") panel = c.get();
    std::vector<std::string> faded;
    if (panel) ui_kit::CollectFaded(*panel, "Panel", faded);
    auto alpha = [](ControllerBuilder& b, const std::vector<std::string>& paths,
                    std::vector<Keyframe> keys) {
        for (const std::string& p : paths) b.AddTrack(ui_kit::AlphaTrack(p, keys));
    };
    ControllerBuilder b("PZ_Dialog");
    b.State(std::string(PZDialog::STATE_IDLE), 1, LOOP)
        .Default()
        .Scale("Panel", {{0, {1, 1, 1}}, {1, {1, 1, 1}}})
        .To(std::string(PZDialog::STATE_SHOW))
        .OnTrigger(std::string(PZDialog::TRIGGER_SHOW))
        .To(std::string(PZDialog::STATE_HIDE))
        .OnTrigger(std::string(PZDialog::TRIGGER_HIDE));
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
    b.State("Hidden", 1, LOOP).Scale("Panel", {{0, {0.7f, 0.7f, 1}}, {1, {0.7f, 0.7f, 1}}});
    alpha(b, faded, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}});
    return b.Build();
}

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
    Text& message = AddText(card, "Text_Message", {70, 250, CARD_WIDTH - 140, cardHeight - 420}, "",
                            52, pz_look::INK);
    dialog.message = &message;
    dialog.hidingAnimation = std::string(PZDialog::STATE_HIDE);
    return card;
}

void FinishDialog(GameObject& root, PZDialog& dialog) {
    Animator& anim = root.AddComponent<Animator>(PZDialogAnimation(root));
    dialog.anim = &anim;
}

void AddDialogCloseButton(GameObject& card, PZDialog& dialog) {
    const Rect r = card.GetComponent<RectTransform>()->sizeDelta.x > 0
                       ? Rect{card.GetComponent<RectTransform>()->sizeDelta.x - 130,
                              card.GetComponent<RectTransform>()->sizeDelta.y - 90, 140, 140}
                       : Rect{760, 500, 140, 140};
    GameObject& close = ui_kit::Place(card, "Button_Close", r).GetGameObject();
    close.AddComponent<Image>("close", pz_look::WHITE);
    const Handle<PZDialog> self(&dialog);
    close.AddComponent<Button>().onClick = [self](GameObject&) {
        if (PZDialog* d = self.Get()) {
            d->onButtonCloseClicked.Emit(d);
            d->PlayAudioClick();
            d->Close();
        }
    };
}

void RegisterPZDialogTemplates(Engine& engine) {
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::YesNo), BuildYesNo);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Ok), BuildOk);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::QuitGame), BuildQuit);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Pause), BuildPause);
    engine.RegisterTemplate(PZDialogTemplateName(DialogType::Shop), BuildShop);
}

}  // namespace mb
