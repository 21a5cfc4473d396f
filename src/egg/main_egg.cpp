/*
 * Connects the scene's managers at start and defines what its buttons do. MainEgg's Start passes
 * the managers to one another and then has the dispatcher fill its button table and bind the
 * canvas. Later presses come back through MainEgg to open or close the form or to leave for home.
 */
#include "egg/main_egg.h"

#include <memory>

#include "core/banner_space.h"
#include "egg/game_manager_egg.h"
#include "egg/main_prefs_egg.h"

namespace mb {

void EventsManagerEgg::Initialize(MainEgg& root) {
    main = &root;
    // The button actions keep this handle and look MainEgg up at each press, so a press that
    // arrives after it is destroyed does nothing.
    const Handle<MainEgg> home(&root);
    EventsManager::Initialize(std::make_shared<const DispatchTable>(DispatchTable{
                                  {MainPrefsEgg::BUTTON_BACK, PressAnimation::Animate,
                                   [home](GameObject&) {
                                       if (MainEgg* m = home.Get(); m && m->formsManager)
                                           m->formsManager->ShowForm(FormsManagerEgg::FORM_GO_HOME);
                                   }},
                                  {MainPrefsEgg::BUTTON_GO_HOME, PressAnimation::None,
                                   [home](GameObject&) {
                                       if (MainEgg* m = home.Get(); m && m->gameManager)
                                           m->gameManager->ExitFromBackButton();
                                   }},
                                  {MainPrefsEgg::BUTTON_X, PressAnimation::None,
                                   [home](GameObject&) {
                                       if (MainEgg* m = home.Get(); m && m->formsManager)
                                           m->formsManager->HideForm();
                                   }},
                              }),
                              nullptr);
    // Comes after the table is in place; without a canvas no buttons are bound.
    if (GameObject* c = root.canvas.Get()) BindButtons(*c);
}

void MainEgg::Start() {
    if (formsManager) {
        formsManager->main = this;
        if (eventsManager) formsManager->Initialize(*eventsManager);
    }
    if (gameManager) {
        // Set so that leaving for home can close the form and wait for it.
        gameManager->forms = formsManager;
        gameManager->Initialize(*this);
    }
    if (eventsManager) eventsManager->Initialize(*this);
    if (bannerAdMiniGame) bannerAdMiniGame->Initialize();
}

}  // namespace mb
