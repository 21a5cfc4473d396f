// The dialogs' templates: a card that pops in over the dimmed screen and shrinks away, with its
// title, message and buttons. Each scene's dialog controller names the templates it can show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "puzzle/pz_dialog.h"
#include "puzzle/pz_dialog_controller.h"

namespace mb {

struct PZDialogTexts {
    PZDialogTexts() = delete;
    static constexpr std::string_view REPLAY_QUESTION = "Do you want to replay the game ?";
    static constexpr std::string_view QUIT_TITLE = "Quit";
    static constexpr std::string_view QUIT_QUESTION = "Do you want to quit the game?";
    static constexpr std::string_view PAUSE_TITLE = "Paused";
    static constexpr std::string_view SHOP_TITLE = "Hint Shop";
    static constexpr std::string_view SETTINGS_TITLE = "Settings";
    static constexpr float CLOSE_SECONDS = 0.22f;
    static constexpr float OPEN_SECONDS = 0.3f;
};

// The name a dialog type's template is registered under.
std::string PZDialogTemplateName(DialogType type);

// The open/close state machine of a dialog whose card is the child "Panel".
std::shared_ptr<const AnimatorController> PZDialogAnimation(const GameObject& root);

// Builds the common frame into a template's root: full screen, a card of `cardHeight` with a
// ribbon title; returns the card. Adds the dialog's animator once the caller filled the card
// (call FinishDialog).
GameObject& BuildDialogFrame(GameObject& root, float cardHeight, Color ribbon,
                             std::string_view title, PZDialog& dialog);
void FinishDialog(GameObject& root, PZDialog& dialog);
// The round close button in the card's top right corner.
void AddDialogCloseButton(GameObject& card, PZDialog& dialog);

// The sound and music switches (pz_settings_dialog.cpp).
void BuildSettingsDialog(GameObject& root);

// Registers the yes/no, OK, quit, pause, shop and settings dialogs.
void RegisterPZDialogTemplates(Engine& engine);

// The pause dialog's replay and level-list buttons do what the board sets here.
class PZPauseDialog : public PZDialog {
  public:
    std::function<void()> onReplay;
    std::function<void()> onLevels;
};

class PZQuitGameDialog : public PZYesNoDialog {};

class GameSwitcherOperations;

// Hints for sale: one for a video (through the scene's hint-video button) and packs paid with the
// cow game's coins (through the scene's operations; without them nothing can be bought).
class PZShopDialog : public PZDialog {
  public:
    static constexpr std::string_view TEXT_NOT_ENOUGH_COINS = "Not enough coins";
    static constexpr float TOAST_SECONDS = 2;
    std::vector<Handle<Text>> numHintTexts;
    std::vector<Handle<Text>> priceTexts;
    Handle<Text> coinsText;
    Handle<GameSwitcherOperations> gameSwitcherOperations;

    void Start() override;
    void Buy(int pack);
    void WatchVideo();
    // "You bought 5 hints".
    static std::string BoughtText(int hints);

  private:
    void ShowCoins();
};

}  // namespace mb
