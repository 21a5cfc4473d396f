/*
 * Runs one plot through its cycle: bought, watered, grown through its stages, picked, then waiting
 * for water again with the same vegetable. LoadPrefs must come first, as it sets PlaceId, the
 * index into the controller's per-plot arrays, and lets Processing count. Processing advances
 * SecondsPassed and swaps the stage model at the limits set by SetupPlantSpeed. Purchase,
 * RainPinPressed and PlantClick react to the player, while water, stocks, templates and scene
 * objects belong to GameManagerFarm and are looked up through the scene root when needed.
 */
#include "farm/plant_place.h"

#include <charconv>

#include "farm/audio_manager_farm.h"
#include "farm/game_manager_farm.h"
#include "farm/hint_farm.h"
#include "farm/main_farm.h"
#include "farm/popup_balloon_timer.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

using F = MainPrefsFarm;

// An empty handle is skipped, so a plot still works when one of its scene objects is missing.
void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Null when either the root or its controller is missing; callers check before using it.
GameManagerFarm* PlantPlace::Farm() const {
    MainFarm* root = main.Get();
    return root ? root->gameManager.Get() : nullptr;
}

// The plot number is the part of the object's name after the last underscore: "Plot_12" gives 12.
// A name without an underscore is read as a number whole.
int PlantPlace::GetId() const {
    const std::string& name = GetGameObject().Name();
    const size_t cut = name.rfind('_');
    const std::string_view last =
        cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(cut + 1);
    int id = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), id);
    // from_chars stops without an error at the first character that isn't a digit, so the end is
    // compared as well: "7b" is rejected instead of being read as 7.
    if (error != std::errc() || end != last.data() + last.size()) {
        Log("farm: plot {} has no number", name);
        return 0;
    }
    return id;
}

// With an invalid type the earlier limits and harvest size stay as they were.
void PlantPlace::SetupPlantSpeed() {
    if (!F::IsPlant(PlantTypeValue)) return;
    const F::Growth& g = F::GROWTH[static_cast<size_t>(PlantTypeValue)];
    speedMaxS1 = g.s1;
    speedMaxS2 = g.s2;
    Count = g.count;
}

// --- Stage models ---

void PlantPlace::DestroyModel() {
    // Clearing the handle and setting the stage to -1 marks the plot as having no model.
    if (GameObject* m = model_.Get()) GetEngine().Destroy(*m);
    model_ = nullptr;
    stage_ = -1;
}

// An empty template name leaves the plot without a model. Otherwise the model becomes a child of
// the plot and so follows its transform.
void PlantPlace::PlaceModel(const std::string& templateName) {
    model_ = templateName.empty()
                 ? nullptr
                 : GetEngine().Instantiate(templateName, &GetGameObject().GetTransform());
}

// The old model goes first, even if no new one can be chosen, so two stages never stand on the
// plot together. Any stage other than 0 or 1 takes the ripe template.
void PlantPlace::ShowStage(int stage) {
    GameManagerFarm* farm = Farm();
    DestroyModel();
    if (farm == nullptr || !F::IsPlant(PlantTypeValue)) return;
    const auto v = static_cast<size_t>(PlantTypeValue);
    const std::string& name = stage == 0   ? farm->templatesS0[v]
                              : stage == 1 ? farm->templatesS1[v]
                                           : farm->templatesS2[v];
    PlaceModel(name);
    stage_ = stage;
}

// Used when a freshly watered plant is loaded: it also hides the rain, which belongs only to the
// moment of watering.
void PlantPlace::SteteS0() {
    ShowStage(0);
    if (GameManagerFarm* farm = Farm())
        Show(farm->rainParticles[static_cast<size_t>(PlaceId)], false);
}

// The flag keeps Processing from rebuilding this model on each later second.
void PlantPlace::SteteS1() {
    ShowStage(1);
    isPlantS1 = true;
}

// Enables the tap that picks the plant, and isPlantMax stops Processing from counting further.
void PlantPlace::StateS2Finished() {
    ShowStage(2);
    if (GameManagerFarm* farm = Farm())
        Show(farm->buttonsPlantsClick[static_cast<size_t>(PlaceId)], true);
    isPlantMax = true;
}

// --- Store ---

void PlantPlace::LoadPrefs() {
    // Stays false until the end, so a plot whose number is out of range returns early and
    // Processing leaves it idle.
    prefsLoaded = false;
    PlaceId = GetId();
    if (PlaceId < 0 || PlaceId >= F::PLOTS_COUNT) {
        Log("farm: plot number {} out of range", PlaceId);
        return;
    }
    Engine& engine = GetEngine();
    const Prefs& prefs = engine.Module<Prefs>();
    const DateTime now = engine.Module<Runtime>().Now();
    IsPurchased = prefs.GetInt(F::PlantPlaceKey(PlaceId), 0) == 1;
    IsRainPinPressed = prefs.GetInt(F::RainPinKey(PlaceId), 0) == 1;
    PlantTypeValue = prefs.GetInt(F::PlantTypeKey(PlaceId), -1);
    // Without a stored date the present time is used, which gives an age of zero.
    PurchasedDate = prefs.GetString(F::PlantDateKey(PlaceId), FormatDateText(now));
    SetupPlantSpeed();
    GameManagerFarm* farm = Farm();
    const auto i = static_cast<size_t>(PlaceId);

    if (IsPurchased && IsRainPinPressed) {
        std::optional<DateTime> watered = ParseDateText(PurchasedDate);
        if (!watered) {
            Log("farm: plot {} watering date '{}' unreadable, counted from now", PlaceId,
                PurchasedDate);
            watered = now;
            PurchasedDate = FormatDateText(now);
        }
        const double elapsed = (now - *watered).TotalSeconds();
        if (elapsed < 0) {
            // The clock was set back: the plant counts as just watered, never as ripe.
            SecondsPassed = 0;
            // Moving the date to now lets the age grow from zero again; the old date would still
            // lie in the future at the next load.
            PurchasedDate = FormatDateText(now);
        } else {
            // Converting a double beyond the int range is undefined, so a huge age is capped at
            // the largest int, which still counts as ripe.
            SecondsPassed = elapsed >= 2147483647.0 ? 2147483647 : static_cast<int>(elapsed);
        }
        if (farm) {
            Show(farm->buttonBuyPlants[i], false);
            Show(farm->buttonsPlantsClick[i], true);
        }
        isPlantS1 = false;
        isPlantMax = false;
        // Picks the stage from the age alone, so growth continues while the farm is closed.
        // Carrots have limits 120 and 240: an age of 150 gives stage 1, and 240 is already ripe.
        if (SecondsPassed < speedMaxS1)
            SteteS0();
        else if (SecondsPassed < speedMaxS2)
            SteteS1();
        else
            StateS2Finished();
    } else if (IsPurchased) {
        // Bought but not watered: only the rain pin is offered, and no model is placed.
        if (farm) {
            Show(farm->buttonsRainPins[i], true);
            Show(farm->buttonBuyPlants[i], false);
            Show(farm->buttonsPlantsClick[i], false);
        }
    }
    prefsLoaded = true;
}

void PlantPlace::SavePrefs() {
    // A plot that isn't bought writes nothing here; DeletePlantPlace has already stored its
    // cleared flag.
    if (!IsPurchased) return;
    // Stops Processing until LoadPrefs runs again and works out the age afresh from the stored
    // date.
    prefsLoaded = false;
    Prefs& prefs = GetEngine().Module<Prefs>();
    prefs.SetInt(F::PlantPlaceKey(PlaceId), 1);
    prefs.SetInt(F::RainPinKey(PlaceId), IsRainPinPressed ? 1 : 0);
    prefs.SetInt(F::PlantTypeKey(PlaceId), PlantTypeValue);
    prefs.SetString(F::PlantDateKey(PlaceId), PurchasedDate);
}

// --- Growth ---

void PlantPlace::Processing() {
    if (!prefsLoaded || !IsPurchased || !IsRainPinPressed || isPlantMax) return;
    // Frame time is gathered until it exceeds one second. The timer then restarts at zero, so a
    // single frame adds at most one second of growth.
    timer += GetEngine().DeltaTime();
    if (timer <= F::ONE_SEC_PASSED) return;
    ++SecondsPassed;
    // For an onion, second 10 shows stage 1, seconds 11 to 19 change nothing, and second 20 rings
    // the bell and shows the ripe plant.
    if (!isPlantS1 && SecondsPassed >= speedMaxS1 && SecondsPassed < speedMaxS2) {
        SteteS1();
    } else if (SecondsPassed >= speedMaxS2) {
        if (MainFarm* root = main.Get())
            if (AudioManagerFarm* audio = root->audioManager.Get()) audio->Play(audio->audioBell);
        StateS2Finished();
    }
    timer = 0;
}

// --- Player actions ---

void PlantPlace::Purchase(Plants plant) {
    // Buying only chooses the vegetable and brings up the rain pin. The date, the growth limits
    // and the first model wait for RainPinPressed.
    IsPurchased = true;
    IsRainPinPressed = false;
    PlantTypeValue = static_cast<int>(plant);
    if (GameManagerFarm* farm = Farm()) {
        const auto i = static_cast<size_t>(PlaceId);
        Show(farm->buttonsRainPins[i], true);
        Show(farm->buttonBuyPlants[i], false);
        Show(farm->buttonsPlantsClick[i], false);
    }
}

void PlantPlace::RainPinPressed() {
    GameManagerFarm* farm = Farm();
    if (farm == nullptr) return;
    // Checked before anything changes, so without water the pin stays up and the plot can be
    // watered later.
    if (farm->Water < 1) {
        if (MainFarm* root = main.Get())
            if (HintFarm* hint = root->hint.Get())
                hint->ShowHint(hint->iconWater, HintFarm::HINT_TEXT_DONT_HAVE_WATER);
        SlideToWaterwell();
        return;
    }
    const auto i = static_cast<size_t>(PlaceId);
    Show(farm->buttonsRainPins[i], false);
    Show(farm->buttonsPlantsClick[i], true);
    IsRainPinPressed = true;
    // Growth is measured from this moment, and LoadPrefs computes the age from this date.
    PurchasedDate = FormatDateText(GetEngine().Module<Runtime>().Now());
    SetupPlantSpeed();
    if (GameObject* anchor = farm->rainParticles[i].Get()) {
        anchor->SetActive(true);
        GetEngine().Instantiate(farm->templateRain, &anchor->GetTransform());
    }
    // Calls ShowStage directly because SteteS0 would hide the rain that was just switched on.
    ShowStage(0);
    farm->UpdateWater(1, false);
    if (MainFarm* root = main.Get())
        if (AudioManagerFarm* audio = root->audioManager.Get()) audio->Play(audio->audioRain);
}

void PlantPlace::PlantClick() {
    // A ripe plant is picked; a younger one shows its remaining time. The reset clears
    // IsRainPinPressed before its wait, so a tap during that wait can't harvest twice.
    if (SecondsPassed >= speedMaxS2) {
        if (IsPurchased && IsRainPinPressed) StartRoutine(IResetPlantPlace());
        return;
    }
    GameManagerFarm* farm = Farm();
    if (farm == nullptr) return;
    GameObject* anchor = farm->balloonPopups[static_cast<size_t>(PlaceId)].Get();
    if (anchor == nullptr) return;
    // A balloon already marked for destruction doesn't count, so a new one can open while the old
    // one is going away.
    for (const auto& child : anchor->Children())
        if (!child->IsMarkedForDestroy()) return;  // a balloon is up
    // A potato needs 60 seconds: after 45 the balloon starts with 15 left, while after 59 only 1
    // is left and none is opened.
    SecondsLeftPopup = std::max(0, speedMaxS2 - SecondsPassed);
    if (SecondsLeftPopup <= 1) return;
    GameObject* balloon = GetEngine().Instantiate(farm->templateBalloon, &anchor->GetTransform());
    if (balloon == nullptr) return;
    if (PopupBalloonTimer* timerBalloon = balloon->GetComponent<PopupBalloonTimer>())
        timerBalloon->ShowPlantTimer(*this);
    if (MainFarm* root = main.Get())
        if (AudioManagerFarm* audio = root->audioManager.Get())
            audio->PlayNoRepeat(audio->audioClockTick);
}

Routine PlantPlace::IResetPlantPlace() {
    GameManagerFarm* farm = Farm();
    const auto i = static_cast<size_t>(PlaceId);
    // The plot stays bought and keeps its PlantTypeValue, so the next watering grows the same
    // vegetable without a new purchase.
    IsPurchased = true;
    IsRainPinPressed = false;
    GetEngine().Module<Prefs>().SetInt(F::PlantPlaceKey(PlaceId), 1);
    if (farm) {
        Show(farm->buttonBuyPlants[i], false);
        Show(farm->buttonsPlantsClick[i], false);
    }
    DestroyModel();
    SecondsPassed = 0;
    isPlantS1 = false;
    isPlantMax = false;
    // This and AddPlantsToShop both read PlantTypeValue, which the reset leaves untouched.
    AnimationPickPlants();
    AddPlantsToShop();
    if (farm)
        if (GameObject* gust = farm->windParticles[i].Get())
            GetEngine().Instantiate(farm->templateWind, &gust->GetTransform());
    if (MainFarm* root = main.Get())
        if (AudioManagerFarm* audio = root->audioManager.Get()) {
            audio->Play(audio->audiosLeaves);
            audio->Play(audio->audioPopClick, 0.45f);
        }
    // The rain pin returns only after this pause. The controller is looked up again afterwards,
    // since the pointer taken before the wait may no longer be valid.
    co_await WaitSeconds(2.5f);
    // Bought again or cleared meanwhile: the pin is theirs to show.
    if (IsPurchased && !IsRainPinPressed)
        if (GameManagerFarm* now = Farm()) Show(now->buttonsRainPins[i], true);
}

void PlantPlace::AnimationPickPlants() {
    GameManagerFarm* farm = Farm();
    if (farm == nullptr || !F::IsPlant(PlantTypeValue)) return;
    if (GameObject* anchor = farm->animatorsPlantPlace[static_cast<size_t>(PlaceId)].Get())
        GetEngine().Instantiate(farm->templatesPick[static_cast<size_t>(PlantTypeValue)],
                                &anchor->GetTransform());
}

void PlantPlace::AddPlantsToShop() {
    GameManagerFarm* farm = Farm();
    if (farm == nullptr || !F::IsPlant(PlantTypeValue)) return;
    int& stock = farm->stocks[static_cast<size_t>(PlantTypeValue)];
    // Compares before adding, because signed overflow is undefined. With a Count of 4, a stock of
    // 2147483645 is above 2147483643 and becomes the largest int.
    stock = stock > 2147483647 - Count ? 2147483647 : stock + Count;
}

void PlantPlace::DeletePlantPlace() {
    IsPurchased = false;
    IsRainPinPressed = false;
    // Stored at once because SavePrefs skips plots that aren't bought; otherwise the cleared plot
    // would come back at the next load. The old type, date and pin keys may remain, as LoadPrefs
    // acts on them only for a bought plot.
    GetEngine().Module<Prefs>().SetInt(F::PlantPlaceKey(PlaceId), 0);
    isPlantS1 = false;
    isPlantMax = false;
    SecondsPassed = 0;
    if (GameManagerFarm* farm = Farm()) {
        const auto i = static_cast<size_t>(PlaceId);
        Show(farm->buttonBuyPlants[i], true);
        Show(farm->buttonsPlantsClick[i], false);
        Show(farm->buttonsRainPins[i], false);
    }
    DestroyModel();
}

void PlantPlace::SlideToWaterwell() {
    GameManagerFarm* farm = Farm();
    if (farm == nullptr) return;
    // Three camera positions give two slides, the distance from one end to the other.
    for (size_t k = 0; k + 1 < GameManagerFarm::DIRECTIONS.size(); ++k) farm->SlideLeft();
}

}  // namespace mb
