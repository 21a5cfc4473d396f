// The main scene's pop-up forms: one at a time, each created from its template under the forms
// area of the canvas and destroyed once its state machine, told to "Close", reaches "Destroy".
// Also the exit confirmation's last step: close the exit form, then send the app to the
// background.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "ui/form_components.h"

namespace mb {

class EventsManager;
class FormController;
class Hint;

class FormsManager : public Component {
  public:
    // Form indices.
    static constexpr int FORM_ABOUT = 0;
    static constexpr int FORM_LEVEL_UP = 1;
    static constexpr int FORM_RATING = 2;  // not opened here: Rating creates its own prompt
    static constexpr int FORM_SHOP = 3;
    static constexpr int FORM_GAMES = 4;
    static constexpr int FORM_EXIT = 5;
    static constexpr int FORM_SHOP_HOUSES = 6;
    static constexpr int FORM_COUNT = 7;

    static constexpr std::string_view STATE_CLOSE = MainPrefs::ANIMATION_CLOSE;
    static constexpr std::string_view STATE_DESTROY = MainPrefs::ANIMATION_DESTROY;

    // Set by the scene builder: the area forms are created under, the template name of each
    // form index ("" for a form that does not exist: showing it is refused) and the controller
    // of each form that has one. The controllers live in the same scene as this manager.
    Handle<RectTransform> parentCanvasForms;
    std::array<std::string, FORM_COUNT> formTemplates;
    std::array<FormController*, FORM_COUNT> formControllers{};
    // The scene's hint: a hint showing when a form closes spoke for that form and goes with it.
    Handle<Hint> hint;

    // The scene's dispatcher; a form's own dispatcher takes its table from it.
    EventsManager* eventsManager = nullptr;
    Handle<GameObject> currentForm;
    // The record of the form created last; dead once that form is gone.
    Handle<FormComponents> FormComponentsInstance;
    int LastOpenedFormIndex = 0;  // kept after the form is gone
    bool IsFormOpened = false;    // from an accepted ShowForm until that form is destroyed

    void Initialize(EventsManager& sceneEvents) { eventsManager = &sceneEvents; }

    // Dropped while a form is open or closing.
    void ShowForm(int formIndex);
    // Plays "Close" on the current form and destroys it at "Destroy"; nothing without a form.
    void HideForm();
    // Destroys the current form at once, without animation.
    void HideFormFast();
    // The exit confirmation: closes the open form, waits until it is gone, then moves the app to
    // the background (it keeps running).
    void HideApplication();

  private:
    Routine IHideForm(Handle<GameObject> form, Handle<Animator> animator);
    Routine IHideApplication(Handle<FormsManager> self);
};

}  // namespace mb
