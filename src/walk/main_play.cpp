/*
 * Passes the scene's start and per-frame calls on to its parts in a fixed order, skipping any part
 * whose pointer is null, so that a scene wired without one of them still runs the rest.
 */
#include "walk/main_play.h"

#include "core/banner_space.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "ui/events_manager.h"
#include "walk/character_controller_play.h"
#include "walk/forms_manager_play.h"
#include "walk/game_manager_play.h"
#include "walk/pickups.h"

namespace mb {

void MainPlay::Start() {
    if (formsManager && eventsManager) formsManager->Initialize(*this, *eventsManager);
    if (gameManager) gameManager->Initialize(*this);
    if (cowController) cowController->Initialize();
    if (bonusStarsGenerationPoints) bonusStarsGenerationPoints->Initialize();
    if (bannerAdMiniGame) bannerAdMiniGame->Initialize();
}

void MainPlay::Update() {
    if (cowController) cowController->Processing();
    if (gameManager) {
        gameManager->Processing();
        // Read after Processing, so a back press meets this frame's state.
        if (GetEngine().Module<Input>().BackKeyDown()) gameManager->BackKey();
    }
}

}  // namespace mb
