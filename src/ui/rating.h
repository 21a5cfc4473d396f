// The rating prompt: at every second start of the main scene it asks the player to rate the game
// in its store, until they agree once. It is a panel of its own under the forms area, not one of
// the FormsManager's forms, so the other forms (and the exit form) can open while it is up.
#pragma once

#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "ui/form_components.h"

namespace mb {

class FormsManager;

class Rating : public Component {
  public:
    static constexpr std::string_view STATE_CLOSE = MainPrefs::ANIMATION_CLOSE;
    static constexpr std::string_view STATE_DESTROY = MainPrefs::ANIMATION_DESTROY;
    // Published while enabled: "true" while the prompt is on screen, else "false".
    static constexpr std::string_view OBSERVABLE_RATE_PROMPT = "rate_prompt";

    // The prompt's template (registered by the scene), the prompt on screen and its record.
    std::string rateFormTemplate;
    Handle<GameObject> rateForm;
    Handle<FormComponents> rateFormComponents;
    // The scene's forms manager: the prompt opens in its area, with its dispatcher's table.
    FormsManager* formsManager = nullptr;
    // Starts counted before the prompt shows; "Pref_Rating" one above it means rated.
    int showRateOnEnterNumber = 1;

    void Initialize(FormsManager& forms) { formsManager = &forms; }
    // Every main scene start: counts the start, or shows the prompt.
    void CheckForRate();
    // "Button_Rate": closes the prompt, opens the store page and never asks again.
    void Rate();
    // "Button_X_Rate": closes the prompt; it returns two starts later.
    void CloseRateForm();
    void CallRateForm();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine ICloseRateForm(Handle<GameObject> form, Handle<Animator> animator);
};

}  // namespace mb
