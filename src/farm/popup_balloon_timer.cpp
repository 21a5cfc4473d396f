#include "farm/popup_balloon_timer.h"

#include "farm/game_manager_farm.h"
#include "farm/main_farm.h"
#include "farm/main_prefs_farm.h"
#include "farm/plant_place.h"
#include "platform/engine/engine.h"

namespace mb {

using F = MainPrefsFarm;

std::string PopupBalloonTimer::TextFor(int seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds >= 60)
        return F::Fill(F::PATTERN_TEXT_BALOON_CLOCK_MIN, (seconds / 60) % 60, seconds % 60);
    return F::Fill(F::PATTERN_TEXT_BALOON_CLOCK_SEC, seconds);
}

void PopupBalloonTimer::ShowPlantTimer(PlantPlace& plantPlace) {
    SecondsPassed = plantPlace.SecondsLeftPopup;
    timer += 1.0f;
    isTimerStarted = true;
    SetPlantIcon(plantPlace);
    StartRoutine(IShowPlantTimer());
}

void PopupBalloonTimer::SetPlantIcon(const PlantPlace& plantPlace) {
    MeshRenderer* icon = rendererIconPopupBalloon.Get();
    MainFarm* root = plantPlace.main.Get();
    GameManagerFarm* farm = root ? root->gameManager.Get() : nullptr;
    if (icon == nullptr || farm == nullptr || !F::IsPlant(plantPlace.PlantTypeValue)) return;
    icon->color = farm->materialsIconPopupBalloon[static_cast<size_t>(plantPlace.PlantTypeValue)];
}

Routine PopupBalloonTimer::IShowPlantTimer() {
    co_await WaitSeconds(F::TIME_BALLOON_POPUP_IDLE_WAIT);
    if (Animator* a = animatorPopupBalloon.Get()) a->Play("Close");
    co_await WaitSeconds(F::TIME_BALLOON_POPUP_DESTROY);
    GetEngine().Destroy(GetGameObject());
}

void PopupBalloonTimer::Update() {
    if (!isTimerStarted) return;
    timer += GetEngine().DeltaTime();
    if (timer <= 1.0f) return;
    --SecondsPassed;
    if (SecondsPassed < 0) SecondsPassed = 0;
    if (BalloonText* t = textTimer.Get()) t->text = TextFor(SecondsPassed);
    timer = 0;
}

}  // namespace mb
