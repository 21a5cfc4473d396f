// The settings dialog: the puzzle's sound and music, each an on/off switch, and the way to the
// developer's other games.
#include <string>

#include "core/game_config.h"
#include "platform/engine/animator.h"
#include "platform/engine/services.h"
#include "puzzle/pz_controls.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_music.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;

// A row with the setting's icon and name, and a switch showing ON or OFF; a press flips it and
// `onToggled` hears the new state.
PZTButton& AddSwitchRow(GameObject& card, std::string_view what, std::string_view icon, float y,
                        bool isOn) {
    // Builds the row from left to right and returns the switch so the caller can connect to it. In
    // a row 760 wide and 190 high, the button starts at 460 and is 270 wide, leaving 30 at the
    // right to match the icon's 30 at the left; 35 above and below its 120 centre it.
    const std::string name(what);
    GameObject& row =
        AddImage(card, "Row_" + name, {70, y, 760, 190}, "rounded", Color::Rgb(240, 236, 250))
            .GetGameObject();
    AddImage(row, "Icon", {30, 30, 130, 130}, std::string(icon), pz_look::WHITE);
    AddText(row, "Text_" + name, {180, 0, 260, 190}, what, 60, pz_look::INK, true);
    GameObject& button =
        ui_kit::Place(row, "Button_" + name + "_Toggle", {460, 35, 270, 120}).GetGameObject();
    button.AddComponent<Image>("", Color{1, 1, 1, 0});  // what a press hits
    button.AddComponent<Animator>(FormButtonController());
    // Captures by reference, which holds because it is called just below and not kept.
    const auto look = [&button, &name](std::string_view state, Color color) -> GameObject& {
        GameObject& pill =
            AddImage(button, name + "_" + std::string(state), {0, 0, 270, 120}, "rounded", color)
                .GetGameObject();
        AddText(pill, "Label", {0, 0, 270, 120}, state == "On" ? "ON" : "OFF", 56, pz_look::WHITE,
                true);
        return pill;
    };
    auto& toggle = button.AddComponent<PZTButton>();
    toggle.on = &look("On", pz_look::GREEN);
    toggle.off = &look("Off", pz_look::LOCKED);
    // Set directly and before the caller connects, so showing the stored state does not write it
    // back.
    toggle.isOn = isOn;
    // The press handler holds a handle, not a pointer, so a press after the switch is gone does
    // nothing.
    const Handle<PZTButton> handle(&toggle);
    button.AddComponent<Button>().onClick = [handle](GameObject&) {
        if (PZTButton* t = handle.Get()) {
            // Dereferenced without a check: the animator added to this button above must stay.
            t->GetComponent<Animator>()->Play("Click");
            t->OnButtonClick();
        }
    };
    return toggle;
}

}  // namespace

void BuildSettingsDialog(GameObject& root) {
    auto& dialog = root.AddComponent<PZDialog>();
    GameObject& card =
        BuildDialogFrame(root, 900, pz_look::PURPLE, PZDialogTexts::SETTINGS_TITLE, dialog);
    // The rows take the place of the frame's message text, so it is hidden.
    if (Text* m = dialog.message.Get()) m->GetGameObject().SetActive(false);
    // The callbacks capture the engine and not the dialog's objects, so they don't depend on the
    // dialog's lifetime.
    Engine* engine = &root.GetEngine();
    // Rows are 190 high: Music spans 300 to 490 and Sound 530 to 720, a gap of 40. The button
    // below spans 80 to 230. A further row needs these offsets moved.
    PZTButton& sound = AddSwitchRow(card, "Sound", "sound_on", 530, PZSound::Enabled(*engine));
    sound.onToggled.Connect([engine](bool on) { PZSound::SetEnabled(*engine, on); });
    PZTButton& music = AddSwitchRow(card, "Music", "music", 300, PZMusic::Enabled(*engine));
    // SetEnabled also applies the change, so the tune reacts while the dialog is still open.
    music.onToggled.Connect([engine](bool on) { PZMusic::SetEnabled(*engine, on); });
    // The developer's other games in the app store.
    PZAddButton(card, "Button_More_Games", {150, 80, 600, 150}, pz_look::BLUE, "games",
                "More Games", [engine]() {
                    PZSound::Play(*engine, PZSoundKind::Button);
                    // The link is looked up at the press, not when the dialog is built.
                    engine->Module<Services>().Uri().OpenUri(
                        GameSettings::Of(*engine).links.puzzleMoreGamesLink);
                });
    AddDialogCloseButton(card, dialog);
    FinishDialog(root, dialog);
}

}  // namespace mb
