/*
 * Start gives the dispatcher its back reference before initialising the controller, with the
 * banner last; a handle that resolves to nothing just drops its own step, in Update too.
 */
#include "farm/main_farm.h"

#include "core/banner_space.h"
#include "farm/events_manager_farm.h"
#include "farm/forms_manager_farm.h"
#include "farm/game_manager_farm.h"

namespace mb {

void MainFarm::Start() {
    if (EventsManagerFarm* events = eventsManager.Get()) events->main = this;
    if (GameManagerFarm* farm = gameManager.Get()) farm->Initialize(*this);
    if (BannerAdMiniGame* banner = bannerAdMiniGame.Get()) banner->Initialize();
}

void MainFarm::Update() {
    if (GameManagerFarm* farm = gameManager.Get()) farm->Processing();
}

}  // namespace mb
