/*
 * Starts the coop's parts through their handles, passing over any that are null, and then steps
 * the controller once a frame.
 */
#include "coop/main_coop.h"

#include "coop/events_manager_coop.h"
#include "coop/forms_manager_coop.h"
#include "coop/game_manager_coop.h"
#include "core/banner_space.h"

namespace mb {

void MainCoop::Start() {
    // The forms take the dispatcher as an argument, so they are set up only when both exist.
    if (FormsManagerCoop* forms = formsManager.Get())
        if (EventsManagerCoop* events = eventsManager.Get()) forms->Initialize(*events);
    if (GameManagerCoop* manager = gameManager.Get()) manager->Initialize(*this);
    if (EventsManagerCoop* events = eventsManager.Get()) events->Initialize(*this);
    if (BannerAdMiniGame* space = bannerSpace.Get()) space->Initialize();
}

void MainCoop::Update() {
    if (GameManagerCoop* manager = gameManager.Get()) manager->Processing();
}

}  // namespace mb
