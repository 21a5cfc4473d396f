/*
 * Shows how long a growing plot still needs, in a balloon that closes and destroys itself after a
 * short while. ShowPlantTimer copies the remaining time from the plot, and from then on Update
 * counts that copy down and writes it into the BalloonText component. BalloonText draws the text
 * as a separate label on the farm canvas, moves it over the balloon in LateUpdate and removes it
 * when the balloon is destroyed.
 */
#include "farm/popup_balloon_timer.h"

#include "core/palette.h"
#include "farm/game_manager_farm.h"
#include "farm/main_farm.h"
#include "farm/main_prefs_farm.h"
#include "farm/plant_place.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "ui/ui_kit.h"

namespace mb {

using F = MainPrefsFarm;

// --- The balloon's label ---

namespace {
constexpr Vec2 LABEL_SIZE{320, 90};
}

// Without the canvas both handles stay empty, and LateUpdate and OnDestroy then do nothing.
void BalloonText::Start() {
    GameObject* canvas = GetEngine().Find(CANVAS);
    if (canvas == nullptr) return;
    Text& label = ui_kit::AddText(*canvas, "Text_Balloon_Timer", {0, 0, LABEL_SIZE.x, LABEL_SIZE.y},
                                  text, 48, palette::INK, true);
    // Under the farm's buttons and forms, as the balloon it labels is.
    label.GetTransform().SetAsFirstSibling();
    label_ = &label.GetGameObject();
    labelText_ = &label;
    // Places or hides the label right away, so it isn't left at its creation position until the
    // next LateUpdate.
    LateUpdate();
}

void BalloonText::LateUpdate() {
    GameObject* label = label_.Get();
    Text* t = labelText_.Get();
    if (label == nullptr || t == nullptr) return;
    Engine& engine = GetEngine();
    const Camera* camera = Camera::Main(engine);
    const Animator* motion = GetGameObject().GetComponent<Animator>();
    // Shown while the balloon stands open, not while it grows in or shrinks away.
    const bool open = motion == nullptr || motion->GetCurrentStateInfo(0).IsName("Idle");
    const Vec3 screen = camera ? camera->WorldToScreenPoint(GetTransform().Position()) : Vec3{};
    // A point behind the camera still projects to screen coordinates, so the depth is checked as
    // well.
    label->SetActive(camera != nullptr && open && screen.z > 0);
    if (!label->ActiveSelf()) return;
    t->text = text;
    const Vec2 at = ScreenToCanvasPoint(ScreenOf(engine), {screen.x, screen.y});
    // Half the size is taken off to centre the label: a canvas point of (500, 300) gives (340,
    // 255).
    label->GetComponent<RectTransform>()->anchoredPosition = at - LABEL_SIZE * 0.5f;
}

void BalloonText::OnDestroy() {
    if (GameObject* label = label_.Get()) GetEngine().Destroy(*label);
}

// --- The balloon ---

std::string PopupBalloonTimer::TextFor(int seconds) {
    // A plot past its finish time reads as 0 seconds. 125 seconds fill the minute pattern with 2
    // and 5, and 45 fill the seconds pattern.
    if (seconds < 0) seconds = 0;
    if (seconds >= 60)
        return F::Fill(F::PATTERN_TEXT_BALOON_CLOCK_MIN, (seconds / 60) % 60, seconds % 60);
    return F::Fill(F::PATTERN_TEXT_BALOON_CLOCK_SEC, seconds);
}

void PopupBalloonTimer::ShowPlantTimer(PlantPlace& plantPlace) {
    SecondsPassed = plantPlace.SecondsLeftPopup;
    // Starting at a full second makes the next Update with a positive frame time write the text at
    // once.
    timer += 1.0f;
    isTimerStarted = true;
    SetPlantIcon(plantPlace);
    StartRoutine(IShowPlantTimer());
}

void PopupBalloonTimer::SetPlantIcon(const PlantPlace& plantPlace) {
    MeshRenderer* icon = rendererIconPopupBalloon.Get();
    MainFarm* root = plantPlace.main.Get();
    GameManagerFarm* farm = root ? root->gameManager.Get() : nullptr;
    // IsPlant must pass before the cast below: a plot with no plant holds -1, which would turn
    // into a huge index.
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
