// The About form and the rating prompt as content: their templates, state machines ("Open" ->
// "Idle", "Close" -> "Destroy") and the slots their code fills. The About form is FormsManager's
// form 0; the prompt is created by Rating under the same forms area.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"

namespace mb {

struct SettingsForms {
    SettingsForms() = delete;

    static constexpr std::string_view TEMPLATE_ABOUT = "Form_About";
    static constexpr std::string_view TEMPLATE_RATE = "Form_Rate";

    // Object names inside the two forms (the dispatcher acts on the buttons).
    static constexpr std::string_view BUTTON_INSTAGRAM = "Button_Instagram";
    static constexpr std::string_view BUTTON_MORE_GAMES = "Button_More_Games";
    static constexpr std::string_view BUTTON_RATE = "Button_Rate";
    static constexpr std::string_view BUTTON_X_RATE = "Button_X_Rate";
    static constexpr std::string_view TEXT_SOUND = "Text_Sound";
    static constexpr std::string_view RAW_IMAGE_SOUND = "RawImage_Sound";

    static constexpr std::string_view TEXT_ABOUT_TITLE = "About";
    static constexpr std::string_view TEXT_ABOUT_NOTE = "Meadowby - look after your cow!";
    static constexpr std::string_view TEXT_INSTAGRAM = "Follow us";
    static constexpr std::string_view TEXT_MORE_GAMES = "More games";
    static constexpr std::string_view TEXT_RATE_QUESTION = "Do you like Meadowby?";
    static constexpr std::string_view TEXT_RATE_NOTE = "Tell us with five stars!";
    static constexpr std::string_view TEXT_RATE = "Rate";

    static constexpr float OPEN_SECONDS = 0.35f;
    static constexpr float CLOSE_SECONDS = 0.25f;
    static constexpr float DESTROY_SECONDS = 0.05f;
    static constexpr float ALPHA_SECONDS = 0.3f;
};

// Registers both templates with the engine (again on every scene load is fine).
void RegisterSettingsTemplates(Engine& engine);

// A settings button's face (the button's first child): "Open" fades it in with its form, "Idle"
// at rest and the short fade "Alpha" that a press plays. `faded` are the paths (from the face,
// "" for itself) of the graphics that fade.
std::shared_ptr<const AnimatorController> SettingsButtonFaceController(
    const std::vector<std::string>& faded);

}  // namespace mb
