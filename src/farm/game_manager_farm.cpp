/*
 * Runs the farm: loads and saves its state, turns pointer, swipe and keyboard input into actions,
 * and handles buying, selling and camera pages. Initialize comes first, since it sets the root
 * through which sounds, hints and forms are reached; Processing then advances plots, coins, camera
 * and input. A tap is resolved by the name of the object hit, and GetId leaves the plot number in
 * CurrentClickedItemId for the form that opens next. The coin label and the camera approach their
 * targets over several frames, while the balance itself changes at once.
 */
#include "farm/game_manager_farm.h"

#include <charconv>
#include <cmath>

#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "farm/audio_manager_farm.h"
#include "farm/forms_manager_farm.h"
#include "farm/hint_farm.h"
#include "farm/main_farm.h"
#include "farm/plant_place.h"
#include "platform/engine/camera.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "ui/form_components.h"

namespace mb {

namespace {

using F = MainPrefsFarm;
using Forms = FormsManagerFarm;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

void CrossFadeTo(const Handle<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.Get(); a && a->HasState(0, state)) a->CrossFade(state, 1.0f);
}

}  // namespace

// --- Start-up and store ---

void GameManagerFarm::Initialize(MainFarm& root) {
    // Set before LoadPrefs, which reaches the audio manager and the hint through it when the sound
    // is off.
    main = &root;
    LoadPrefs();
    // From here on OnApplicationFocus may act; earlier, a loss of focus would have stored values
    // that were never loaded.
    AlreadyRun = true;
    Random& random = GetEngine().Module<Runtime>().random;
    for (auto& chicken : animatorChickens)
        if (Animator* a = chicken.Get()) a->speed = random.Range(0.65f, 0.99f);
    StartRoutine(IBuyPlantPlusCheckForRequiredLevel());
    // The animals' flags come from LoadPrefs, as do the stocks and level that decide the shop
    // button's bounce, so all of this follows it.
    if (!Chicken)
        if (GameObject* o = chickensObj.Get()) o->SetActive(false);
    if (!Pigs)
        if (GameObject* o = pigsObj.Get()) o->SetActive(false);
    StartShopBounceEffect();
    StartRoutine(ICheckForHowToPlay());
}

// Replaces the values in memory with the store's, at start-up and when focus returns. Losing focus
// saves first, so a return normally reads the same values back; when SavePrefs refused because the
// store had a higher level, this load takes over that level and its coins.
void GameManagerFarm::LoadPrefs() {
    const Prefs& prefs = GetEngine().Module<Prefs>();
    Level = prefs.GetInt(MainPrefs::PREF_LEVEL, 1);
    Coins = std::max(0, prefs.GetInt(MainPrefs::PREF_COINS, DEFAULT_COINS));
    Chicken = ReadStoredBool(prefs, MainPrefs::PREF_CHICKEN);
    Pigs = ReadStoredBool(prefs, MainPrefs::PREF_PIGS);
    // A stored number outside the range is pulled to the nearest limit, so the code below can
    // count on 0 to MAX_WATER_VALUE.
    Water = std::clamp(prefs.GetInt(PREF_WATER, DEFAULT_WATER_VALUE), 0, MAX_WATER_VALUE);
    for (size_t v = 0; v < stocks.size(); ++v)
        stocks[v] = std::max(0, prefs.GetInt(PREF_STOCKS[v], 0));
    AudioAppStopped = ReadStoredBool(prefs, MainPrefs::PREF_AUDIO_APP_STATE);
    for (auto& plot : plantPlaces)
        if (PlantPlace* p = plot.Get()) p->LoadPrefs();
    // Ends any count in progress, so the label jumps to the loaded balance instead of running
    // towards an old target.
    isCoinsProcessing = false;
    tempCoins = targetCoins = static_cast<float>(Coins);
    if (Text* t = textCoins.Get()) t->text = std::to_string(Coins);
    RefreshWater();
    if (AudioAppStopped)
        if (MainFarm* root = main.Get()) {
            if (AudioManagerFarm* audio = root->audioManager.Get()) audio->AudioMute();
            if (HintFarm* hint = root->hint.Get()) hint->ApplySoundSetting(true);
        }
}

// Returns false with nothing written when the store's level is higher: with 3 here and 4 there,
// the coins stored with level 4 stay. Otherwise plots, coins, water and stocks go in together with
// the time of saving, and one Save follows them.
bool GameManagerFarm::SavePrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    // The level rose elsewhere: this farm's balance is older than the store's.
    if (prefs.GetInt(MainPrefs::PREF_LEVEL, 1) > Level) return false;
    for (auto& plot : plantPlaces)
        if (PlantPlace* p = plot.Get()) p->SavePrefs();
    prefs.SetInt(MainPrefs::PREF_COINS, Coins);
    prefs.SetInt(PREF_WATER, Water);
    for (size_t v = 0; v < stocks.size(); ++v) prefs.SetInt(PREF_STOCKS[v], stocks[v]);
    prefs.SetString(PREF_LAST_SAVED_FARM_DATE, FormatDateText(GetEngine().Module<Runtime>().Now()));
    prefs.Save();
    return true;
}

void GameManagerFarm::OnApplicationFocus(bool hasFocus) {
    // Ignored until the first load is done, and again once leaving has begun, when the scene is
    // about to be replaced.
    if (!AlreadyRun || leaving) return;
    if (hasFocus) {
        Log("load prefs");
        LoadPrefs();
    } else {
        Log("save prefs");
        SavePrefs();
    }
}

void GameManagerFarm::OnApplicationQuit() {
    if (!leaving) SavePrefs();
}

// Fades out the plus markers of plots the player can't use yet: a plot that needs level 5 fades at
// level 4 and stays at 5. Marker i belongs to plot i, and the marker list must not be longer than
// ADD_PLANT_LEVEL_REQUIRED.
Routine GameManagerFarm::IBuyPlantPlusCheckForRequiredLevel() {
    co_await WaitSeconds(4.0f);
    for (size_t i = 0; i < buttonBuyPlants.size(); ++i)
        if (F::ADD_PLANT_LEVEL_REQUIRED[i] > Level)
            if (GameObject* marker = buttonBuyPlants[i].Get())
                CrossFadeTo(marker->GetComponent<Animator>(), ANIMATION_PLACE_FADE_OUT);
}

Routine GameManagerFarm::ICheckForHowToPlay() {
    co_await WaitSeconds(2.5f);
    Prefs& prefs = GetEngine().Module<Prefs>();
    if (prefs.GetInt(PREF_FARM_HOWTOPLAY, 0) != 1) OpenForm(Forms::FORM_HOW_TO_PLAY);
    prefs.SetInt(PREF_FARM_HOWTOPLAY, 1);
}

// --- Frame ---

void GameManagerFarm::Processing() {
    for (auto& plot : plantPlaces)
        if (PlantPlace* p = plot.Get()) p->Processing();
    const float dt = GetEngine().DeltaTime();
    CoinsStep(dt);
    SlideStep(dt);
    PointerStep(dt);
}

GameObject* GameManagerFarm::RayHit(Vec2 screenPoint) {
    Engine& engine = GetEngine();
    Camera* camera = Camera::Main(engine);
    if (camera == nullptr) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(engine, camera->ScreenPointToRay(screenPoint), 1000.0f, hit))
        return nullptr;
    return hit.collider ? &hit.collider->GetGameObject() : nullptr;
}

// Handles the long press, the Delete key, swipes and then presses and releases, in that order. An
// early return ends the whole step, so what stands later is skipped for that frame. While the
// event system has a selected object, the Delete key, swipes and taps on the world are dropped.
void GameManagerFarm::PointerStep(float dt) {
    Engine& engine = GetEngine();
    Input& input = engine.Module<Input>();
    EventSystem& events = engine.Module<EventSystem>();
    if (longClickTimerStart) {
        timerLongClick += dt;
        if (timerLongClick > MAX_TIME_LONG_CLICK) {
            // Looks under the pointer as it is now: a finger that has moved off the pressed plot
            // opens nothing. The timer is cleared either way, so one press can't open the form
            // twice.
            GameObject* hit = RayHit(input.PointerPosition());
            if (hit && hit->Name() == mouseDownColliderName) {
                ShowFormDeletePlant();
                engine.Module<Services>().Vibrator().Vibrate();
            }
            longClickTimerStart = false;
            timerLongClick = 0;
        }
    }
    // The keyboard's long press: Delete on a focused plot.
    if (input.KeyDown(KeyCode::Delete) && events.CurrentSelected() == nullptr) {
        const KeyboardFocus& focus = engine.Module<KeyboardFocus>();
        const GameObject* focused = focus.RingShown() ? focus.Focused() : nullptr;
        if (focused && StartsWith(focused->Name(), F::BUTTON_PLANT_CLICK_)) {
            // Called for its side effect: the stored id tells DeletePlantPlace which plot to
            // clear.
            GetId(focused->Name());
            ShowFormDeletePlant();
        }
    }
    if (SwipeDetector* swipe = GetGameObject().GetComponent<SwipeDetector>()) {
        const SwipeDirection d = swipe->Poll();
        if (d != SwipeDirection::None) {
            if (events.CurrentSelected() != nullptr) return;
            // Holds off taps for WAIT_TIME_BLOCK_GUI, so the release that ends the swipe isn't
            // also taken as a tap on the plot below.
            StartRoutine(IBlockGUI());
            if (d == SwipeDirection::Left)
                SlideRight();
            else
                SlideLeft();
        }
    }
    // A press only arms the long press, and only on a plot; the other actions wait for the
    // release.
    if (input.PointerDown()) {
        if (events.CurrentSelected() != nullptr || !input.PointerDownForWorld()) return;
        GameObject* hit = RayHit(input.PointerDownPosition());
        if (hit && StartsWith(hit->Name(), F::BUTTON_PLANT_CLICK_)) {
            timerLongClick = 0;
            longClickTimerStart = true;
            mouseDownColliderName = hit->Name();
        }
    } else if (input.PointerUp()) {
        longClickTimerStart = false;
        timerLongClick = 0;
        if (blockGUIWhenSwipe || events.CurrentSelected() != nullptr || events.PressStartedOnUI())
            return;
        GameObject* hit = RayHit(input.PointerPosition());
        if (hit == nullptr) return;
        const std::string name = hit->Name();
        MainFarm* root = main.Get();
        AudioManagerFarm* audio = root ? root->audioManager.Get() : nullptr;
        auto click = [audio]() {
            if (audio) audio->Play(audio->audioClick);
        };
        // Turns an id into its plot; the -1 that GetId gives for a name without a number, or an id
        // past PLOTS, yields null and the tap reaches no plot.
        auto plot = [this](int id) -> PlantPlace* {
            return id >= 0 && id < PLOTS ? plantPlaces[static_cast<size_t>(id)].Get() : nullptr;
        };
        if (StartsWith(name, F::BUTTON_BUY_PLANT)) {
            ShowFormAddPlant(*hit);
        } else if (StartsWith(name, F::BUTTON_RAIN_PIN_)) {
            click();
            if (PlantPlace* p = plot(GetId(name))) p->RainPinPressed();
        } else if (StartsWith(name, WATERWELL)) {
            click();
            WaterWellPressed();
        } else if (StartsWith(name, F::BUTTON_PLANT_CLICK_)) {
            click();
            if (PlantPlace* p = plot(GetId(name))) p->PlantClick();
            StartShopBounceEffect();
        } else if (StartsWith(name, "Chicken_")) {
            if (audio) audio->Play(audio->audioChicken);
        } else if (StartsWith(name, "Pig_")) {
            if (audio) audio->Play(audio->audioPig);
        }
    }
}

Routine GameManagerFarm::IBlockGUI() {
    blockGUIWhenSwipe = true;
    co_await WaitSeconds(WAIT_TIME_BLOCK_GUI);
    blockGUIWhenSwipe = false;
}

// Reads the number after the last underscore and stores it as well as returning it: "Pig_12" gives
// 12, while "Pig_12b" and "Pig_" give -1. A failed read also overwrites CurrentClickedItemId, so
// later range checks on it leave the plots alone.
int GameManagerFarm::GetId(std::string_view itemName) {
    const size_t cut = itemName.rfind('_');
    const std::string_view last =
        cut == std::string_view::npos ? itemName : itemName.substr(cut + 1);
    int id = -1;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), id);
    if (error != std::errc() || end != last.data() + last.size()) id = -1;
    CurrentClickedItemId = id;
    return id;
}

// --- Coins and water ---

void GameManagerFarm::UpdateCoins(int value, bool increase) {
    // A count already running goes on from the number shown, so a second change doesn't make the
    // label jump. With 100 coins and a price of 30, Coins is 70 at once while the label starts at
    // 100 and runs down.
    tempCoins = isCoinsProcessing ? tempCoins : static_cast<float>(Coins);
    if (increase) {
        Coins = SaturatingAdd(Coins, std::max(0, value));
    } else {
        if (Coins == 0) {
            Log("Sorry! No money");
            return;
        }
        Coins = std::max(0, Coins - std::max(0, value));
    }
    targetCoins = static_cast<float>(Coins);
    isCoinsProcessing = true;
    CoinsStep(GetEngine().DeltaTime());
}

void GameManagerFarm::CoinsStep(float dt) {
    if (!isCoinsProcessing) return;
    // Each frame covers a share of what is left, capped at all of it so that a long frame can't
    // overshoot. With a share of 0.25, a count from 100 to 60 goes to 90, then 82.5.
    const float t = std::clamp(dt * COINS_SPEED, 0.0f, 1.0f);
    tempCoins += (targetCoins - tempCoins) * t;
    if (std::fabs(tempCoins - targetCoins) < FLOAT_MIN) {
        tempCoins = targetCoins;
        isCoinsProcessing = false;
    }
    // The largest int becomes 2147483648 as a float, one too many for an int, hence the wider
    // type.
    if (Text* text = textCoins.Get())
        text->text = std::to_string(static_cast<long long>(std::nearbyint(tempCoins)));
}

// The value is taken as zero or more, since each branch clamps only the end it moves towards.
// Adding to a full supply or drawing from an empty one gives a hint instead.
void GameManagerFarm::UpdateWater(int value, bool increase) {
    MainFarm* root = main.Get();
    HintFarm* hint = root ? root->hint.Get() : nullptr;
    if (increase) {
        if (Water > MAX_WATER_VALUE - 1) {
            Water = MAX_WATER_VALUE;
            if (hint) hint->ShowHint(hint->iconWater, HintFarm::HINT_TEXT_MAX_WATER);
            return;
        }
        Water = std::min(MAX_WATER_VALUE, Water + value);
    } else {
        if (Water == 0) {
            if (hint) hint->ShowHint(hint->iconWater, HintFarm::HINT_TEXT_DONT_HAVE_WATER);
            return;
        }
        Water = std::max(0, Water - value);
    }
    RefreshWater();
}

void GameManagerFarm::RefreshWater() {
    if (Text* t = textWater.Get()) t->text = F::Fill(PATTERN_WATER, Water, MAX_WATER_VALUE);
    if (Slider* s = sliderWater.Get()) s->SetValueWithoutNotify(static_cast<float>(Water));
}

void GameManagerFarm::WaterWellPressed() {
    // While the first well animator is still in its move, presses are ignored, which limits how
    // fast water can be drawn.
    if (!annimatorsWaterWell.empty())
        if (Animator* a = annimatorsWaterWell[0].Get();
            a && a->GetCurrentStateInfo(0).IsName(STATE_WELL_MOVE))
            return;
    MainFarm* root = main.Get();
    // Checked here as well as in UpdateWater, so that a full supply gives the hint without sounds,
    // movement or drops.
    if (Water > MAX_WATER_VALUE - 1) {
        if (HintFarm* hint = root ? root->hint.Get() : nullptr)
            hint->ShowHint(hint->iconWater, HintFarm::HINT_TEXT_MAX_WATER);
        return;
    }
    if (AudioManagerFarm* audio = root ? root->audioManager.Get() : nullptr) {
        audio->Play(audio->audiosWaterwell);
        audio->Play(audio->audioCreakingHinges);
        for (float delay : {0.7f, 0.8f, 0.9f}) audio->Play(audio->audiosWaterDrop, delay);
    }
    for (auto& well : annimatorsWaterWell)
        if (Animator* a = well.Get(); a && a->HasState(0, STATE_WELL_MOVE))
            a->CrossFade(STATE_WELL_MOVE, 0.1f);
    PlayWaterDrops();
    UpdateWater(1, true);
}

void GameManagerFarm::PlayWaterDrops() {
    if (templateWaterDrop.empty()) return;
    Engine& engine = GetEngine();
    Random& random = engine.Module<Runtime>().random;
    for (int i = 0; i < 7; ++i) {
        GameObject* drop = engine.Instantiate(templateWaterDrop);
        if (drop == nullptr) return;
        drop->GetTransform().SetLocalPosition(
            {random.Range(-1.3f, 1.3f), 0, random.Range(1.3f, 2.2f)});
        if (drop->GetTransform().ChildCount() > 0)
            if (Animator* a =
                    drop->GetTransform().Child(0)->GetGameObject().GetComponent<Animator>())
                a->speed = random.Range(0.6f, 0.9f);
    }
}

// --- Camera pages ---

void GameManagerFarm::SlideLeft() {
    // While the opening move's animator is enabled the swipe is dropped and page stays as it is;
    // StateFarmCameraIdle switches its animator off at rest.
    if (Animator* a = animatorMainCamera.Get(); a && a->Enabled()) return;
    if (page > 0) {
        --page;
        UpdateDirection(DIRECTIONS[static_cast<size_t>(page)]);
    } else {
        page = 0;
    }
}

void GameManagerFarm::SlideRight() {
    if (Animator* a = animatorMainCamera.Get(); a && a->Enabled()) return;
    const int last = static_cast<int>(DIRECTIONS.size()) - 1;
    if (page < last) {
        ++page;
        UpdateDirection(DIRECTIONS[static_cast<size_t>(page)]);
    } else {
        page = last;
    }
}

void GameManagerFarm::UpdateDirection(Vec3 target) {
    GameObject* camera = mainCamera.Get();
    if (camera == nullptr) return;
    // Starts from where the camera is, not from the page it left, so a swipe during a slide
    // changes course without a jump.
    tempDirection = camera->GetTransform().LocalPosition();
    targetDirection = target;
    isDirectionProcessing = true;
    SlideStep(GetEngine().DeltaTime());
}

void GameManagerFarm::SlideStep(float dt) {
    if (!isDirectionProcessing) return;
    GameObject* camera = mainCamera.Get();
    if (camera == nullptr) {
        isDirectionProcessing = false;
        return;
    }
    const float t = std::clamp(dt * DIRECTION_SPEED, 0.0f, 1.0f);
    tempDirection = tempDirection + (targetDirection - tempDirection) * t;
    camera->GetTransform().SetLocalPosition(tempDirection);
    // Only x is compared, so neighbouring entries of DIRECTIONS have to differ in x: with equal x
    // the slide would end after its first step.
    if (std::fabs(tempDirection.x - targetDirection.x) < FLOAT_MIN) isDirectionProcessing = false;
}

// --- Forms ---

void GameManagerFarm::OpenForm(int index) {
    if (MainFarm* root = main.Get())
        if (FormsManagerFarm* forms = root->formsManager.Get()) forms->ShowForm(index);
}

namespace {
// Null unless a form is open, which SetSlot and DisableSellButton accept. Callers ask straight
// after OpenForm, so they rely on ShowForm having set IsFormOpened and the components by the time
// it returns.
FormComponents* OpenFormParts(MainFarm* root) {
    FormsManagerFarm* forms = root ? root->formsManager.Get() : nullptr;
    return forms && forms->IsFormOpened ? forms->FormComponentsInstance.Get() : nullptr;
}
void SetSlot(FormComponents* form, size_t slot, const std::string& text) {
    if (form && slot < form->textComponents.size())
        if (Text* t = form->textComponents[slot].Get()) t->text = text;
}
}  // namespace

void GameManagerFarm::ShowFormAddPlant(GameObject& marker) {
    MainFarm* root = main.Get();
    if (AudioManagerFarm* audio = root ? root->audioManager.Get() : nullptr)
        audio->Play(audio->audioClick);
    const int plot = GetId(marker.Name());
    if (plot < 0 || plot >= PLOTS) return;
    // Kept so that BuyPlantPlusFadeOut can fade the same marker later; GetId above has kept the
    // plot for BuyPlants.
    animatorLastClickedItem = marker.GetComponent<Animator>();
    CrossFadeTo(animatorLastClickedItem, ANIMATION_PLACE_FADE_IN);
    if (Level < F::ADD_PLANT_LEVEL_REQUIRED[static_cast<size_t>(plot)]) {
        ShowFormAddPlantLevelRequired(plot);
        return;
    }
    OpenForm(Forms::FORM_PLANT_VEGETABLES);
    SetSlot(OpenFormParts(root), 7, std::to_string(Level));
}

void GameManagerFarm::ShowFormAddPlantLevelRequired(int soilId) {
    MainFarm* root = main.Get();
    if (AudioManagerFarm* audio = root ? root->audioManager.Get() : nullptr)
        audio->Play(audio->audioLevelRequired);
    OpenForm(Forms::FORM_ADD_PLANTS_LEVEL_REQUIRED);
    const int required = F::ADD_PLANT_LEVEL_REQUIRED[static_cast<size_t>(soilId)];
    FormComponents* form = OpenFormParts(root);
    SetSlot(form, 0, std::to_string(required));
    SetSlot(form, 1, F::Fill(F::PATTERN_TEXT_ADD_PLANT_LEVEL_REQUIRED, required, Level));
}

void GameManagerFarm::ShowFormDeletePlant() {
    OpenForm(Forms::FORM_DELETE_PLANT);
}

// Checks level, price and balance in turn, and each failure returns before coins are taken. The
// price comes from the label in the open form, so without that form nothing can be bought.
void GameManagerFarm::BuyPlants(Plants plant) {
    MainFarm* root = main.Get();
    HintFarm* hint = root ? root->hint.Get() : nullptr;
    const auto v = static_cast<size_t>(plant);
    if (LEVEL_REQUIRED[v] > 0 && Level < LEVEL_REQUIRED[v]) {
        if (hint)
            hint->ShowHint(hint->iconLevel,
                           F::Fill(HintFarm::HINT_PLANT_LEVEL_REQUIERD, LEVEL_REQUIRED[v]));
        return;
    }
    FormComponents* form = OpenFormParts(root);
    if (form == nullptr || v >= form->textComponents.size() || !form->textComponents[v].Get())
        return;
    const std::string& label = form->textComponents[v].Get()->text;
    int price = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), price);
    // The whole label has to be a number: "20" passes, while "20 coins" stops at the space and is
    // refused.
    if (error != std::errc() || end != label.data() + label.size() || price < 0) {
        Log("farm: price label '{}' is not a number", label);
        return;
    }
    if (Coins < price) {
        if (hint) hint->ShowHint(hint->iconCoin, HintFarm::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    UpdateCoins(price, false);
    if (CurrentClickedItemId >= 0 && CurrentClickedItemId < PLOTS)
        if (PlantPlace* p = plantPlaces[static_cast<size_t>(CurrentClickedItemId)].Get();
            p && !p->IsPurchased)
            p->Purchase(plant);
    // The form was found through root, so root can't be null here.
    if (FormsManagerFarm* forms = root->formsManager.Get()) forms->HideForm();
}

void GameManagerFarm::BuyPlantPlusFadeOut() {
    CrossFadeTo(animatorLastClickedItem, ANIMATION_PLACE_FADE_OUT);
}

void GameManagerFarm::DeletePlantPlace() {
    MainFarm* root = main.Get();
    if (Coins < PRICE_DELETE_PLACE) {
        if (HintFarm* hint = root ? root->hint.Get() : nullptr)
            hint->ShowHint(hint->iconCoin, HintFarm::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    UpdateCoins(PRICE_DELETE_PLACE, false);
    if (CurrentClickedItemId >= 0 && CurrentClickedItemId < PLOTS)
        if (PlantPlace* p = plantPlaces[static_cast<size_t>(CurrentClickedItemId)].Get())
            p->DeletePlantPlace();
    if (FormsManagerFarm* forms = root ? root->formsManager.Get() : nullptr) forms->HideForm();
}

// --- Selling ---

int GameManagerFarm::CalculatePrice(Plants plant) const {
    const auto v = static_cast<size_t>(plant);
    // Rounded down once for the whole stock, not per piece: at a price of 0.5, three pieces bring
    // 1 coin and a single one brings 0.
    return static_cast<int>(std::floor(static_cast<float>(stocks[v]) * PRICES[v]));
}

namespace {
void DisableSellButton(FormComponents* form, size_t v, const std::string&) {
    if (form == nullptr) return;
    if (v < form->buttonComponents.size())
        if (Button* b = form->buttonComponents[v].Get()) b->interactable = false;
    if (v < form->rawImageComponents.size())
        if (RawImage* r = form->rawImageComponents[v].Get()) r->color = Color::Rgb(200, 200, 200);
}
}  // namespace

void GameManagerFarm::ShowFormFarmShop() {
    MainFarm* root = main.Get();
    OpenForm(Forms::FORM_FARM_SHOP);
    FormComponents* form = OpenFormParts(root);
    for (size_t v = 0; v < stocks.size(); ++v) {
        SetSlot(form, v, std::to_string(stocks[v]));
        SetSlot(form, 7 + v, std::to_string(CalculatePrice(static_cast<Plants>(v))));
        // Nothing here enables a button again, which works because each opening makes the form
        // anew from its template.
        if (stocks[v] == 0) DisableSellButton(form, v, textureDisableShopButton);
    }
    CrossFadeTo(animatorButtonShop, STATE_IDLE);
}

void GameManagerFarm::HideFormFarmShop() {
    if (MainFarm* root = main.Get())
        if (FormsManagerFarm* forms = root->formsManager.Get()) forms->HideForm();
    StartShopBounceEffect();
}

void GameManagerFarm::Sell(Plants plant) {
    MainFarm* root = main.Get();
    const auto v = static_cast<size_t>(plant);
    if (stocks[v] < 1) {
        if (HintFarm* hint = root ? root->hint.Get() : nullptr)
            hint->ShowHint(hint->iconPlants[v], HintFarm::HINT_EMPTY_STOCK[v]);
        return;
    }
    // Paid out first: CalculatePrice reads the stock that the next line clears.
    UpdateCoins(CalculatePrice(plant), true);
    stocks[v] = 0;
    FormComponents* form = OpenFormParts(root);
    SetSlot(form, v, "0");
    SetSlot(form, 7 + v, "0");
    DisableSellButton(form, v, textureDisableShopButton);
    if (AudioManagerFarm* audio = root ? root->audioManager.Get() : nullptr)
        audio->Play(audio->audioPuchase);
}

// Bounces the shop button once the harvest is worth selling. The amount needed grows with the
// level: 1 coin up to level 1, 2 at level 2, 3 at level 3 and 4 above that, so a total of 3
// bounces at level 3 but not at level 4. Each vegetable is rounded down before it is added.
void GameManagerFarm::StartShopBounceEffect() {
    int total = 0;
    for (size_t v = 0; v < stocks.size(); ++v)
        total = SaturatingAdd(total, CalculatePrice(static_cast<Plants>(v)));
    const bool bounce = (Level <= 1 && total >= 1) || (Level == 2 && total >= 2) ||
                        (Level == 3 && total >= 3) || (Level > 3 && total >= 4);
    if (bounce)
        CrossFadeTo(animatorButtonShop, STATE_SHOP_BOUNCE);
    else
        StartShopIdleEffect();
}

void GameManagerFarm::StartShopIdleEffect() {
    CrossFadeTo(animatorButtonShop, STATE_IDLE);
}

// --- Leaving ---

void GameManagerFarm::ExitFromBackButton() {
    if (leaving) return;
    // Blocks a second exit, and also the saving and loading that focus changes and quitting would
    // cause.
    leaving = true;
    if (MainFarm* root = main.Get())
        if (FormsManagerFarm* forms = root->formsManager.Get()) forms->HideForm();
    StartRoutine(IExitFromPauseMenu());
}

Routine GameManagerFarm::IExitFromPauseMenu() {
    const Handle<MainFarm> root = main;
    // Waits for the open form to close before the scene goes. The handle is looked up on each
    // poll, so a root or manager that has gone ends the wait instead of hanging it.
    co_await WaitUntil([root]() {
        const MainFarm* r = root.Get();
        const FormsManagerFarm* forms = r ? r->formsManager.Get() : nullptr;
        return forms == nullptr || !forms->IsFormOpened;
    });
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    GetEngine().LoadScene("Main", LoadMode::Single);
}

}  // namespace mb
