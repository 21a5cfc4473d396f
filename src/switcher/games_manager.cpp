#include "switcher/games_manager.h"

#include "core/pet_record.h"
#include "cow/cow_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "switcher/game_switcher.h"
#include "ui/hint.h"

namespace mb {

void GamesManager::Initialize(PetRecord& petRecord, CowController& cow, Hint& sceneHint) {
    record = &petRecord;
    cowController = &cow;
    hint = &sceneHint;
}

void GamesManager::StartCowBarn() {
    if (cowController == nullptr || record == nullptr) return;
    cowController->ShowFunPercent();
    if (cowController->IsStartMilking) {
        if (hint) hint->ShowHint(hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return;
    }
    if (record->IsSleeping) {
        if (hint) hint->ShowHint(hint->iconSleep, Hint::HINT_TEXT_SLEEPING);
        return;
    }
    // Eating, drinking, waking or milking; a touch does not hold the cow back.
    if (cowController->IsCowDoSomethingWithoutTouched()) return;
    LeaveFor(GameSwitcher::SCENE_PLAY);
}

void GamesManager::StartCoop() {
    LeaveFor(GameSwitcher::SCENE_COOP);
}

void GamesManager::StartEgg() {
    LeaveFor(GameSwitcher::SCENE_EGG);
}

void GamesManager::StartFarm() {
    LeaveFor(GameSwitcher::SCENE_FARM);
}

void GamesManager::StartPuzzle() {
    LeaveFor(GameSwitcher::SCENE_PUZZLE);
}

// The load replaces the main scene at the end of the next frame; the overlay covers the screen
// and keeps presses off it until then.
void GamesManager::LeaveFor(std::string_view scene) {
    Engine& engine = GetEngine();
    if (record) record->Save(engine.Module<Prefs>(), engine.Module<Runtime>().Now());
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    engine.LoadSceneAsync(scene, LoadMode::Single);
}

}  // namespace mb
