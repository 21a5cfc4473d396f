/*
 * Ties the coop's buttons to what they do: each table row pairs a button name with a press
 * animation and an action, and the shared dispatcher receives the table with the scene's audio
 * manager. The actions hold a handle to the scene root and look up the controller or forms at the
 * moment of the press.
 */
#include "coop/events_manager_coop.h"

#include <memory>

#include "coop/audio_manager_coop.h"
#include "coop/forms_manager_coop.h"
#include "coop/game_manager_coop.h"
#include "coop/main_coop.h"
#include "coop/main_prefs_coop.h"

namespace mb {

namespace {
using P = MainPrefsCoop;
}

void EventsManagerCoop::Initialize(MainCoop& root) {
    main = &root;
    const Handle<MainCoop> scene(&root);
    // Wraps a controller method as a button action. Both lookups are tested on each press, so a
    // press does nothing when the root or the controller is gone.
    auto controller = [scene](void (GameManagerCoop::*action)()) {
        return [scene, action](GameObject&) {
            if (MainCoop* m = scene.Get())
                if (GameManagerCoop* manager = m->gameManager.Get()) (manager->*action)();
        };
    };
    auto forms = [scene](void (FormsManagerCoop::*action)()) {
        return [scene, action](GameObject&) {
            if (MainCoop* m = scene.Get())
                if (FormsManagerCoop* f = m->formsManager.Get()) (f->*action)();
        };
    };
    auto table = std::make_shared<DispatchTable>(DispatchTable{
        {P::BUTTON_BACK, PressAnimation::Animate,
         [scene](GameObject&) {
             if (MainCoop* m = scene.Get())
                 if (FormsManagerCoop* f = m->formsManager.Get())
                     f->ShowForm(FormsManagerCoop::FORM_GO_HOME);
         }},
        {P::BUTTON_GO_HOME, PressAnimation::None,
         [scene](GameObject&) {
             if (MainCoop* m = scene.Get())
                 if (GameManagerCoop* manager = m->gameManager.Get()) {
                     // Saving comes before the exit, because the exit sets leaving_ and the focus
                     // and quit handlers then no longer save.
                     manager->SavePrefs();
                     manager->ExitFromBackButton();
                 }
         }},
        {P::BUTTON_X, PressAnimation::None, forms(&FormsManager::HideForm)},
        {P::BUTTON_X_BUY_CHICKEN, PressAnimation::None,
         controller(&GameManagerCoop::CloseFormBuyChicken)},
        {P::BUTTON_BUY_CHICKEN, PressAnimation::None,
         controller(&GameManagerCoop::BuyChickenPlace)},
        {P::BUTTON_EGGS, PressAnimation::Animate, controller(&GameManagerCoop::ShowFormSellEggs)},
        {P::BUTTON_SELL_EGGS, PressAnimation::None, controller(&GameManagerCoop::SellAllEggs)},
    });
    EventsManager::Initialize(std::move(table), root.audioManager.Get());
}

}  // namespace mb
