// The houses shop, the yard's chosen models and the windmill's rotor.
#include <algorithm>
#include <string>

#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "core/pet_record.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/observables.h"
#include "platform/engine/physics.h"
#include "platform/store/prefs.h"
#include "shop/shop.h"
#include "ui/hint.h"

namespace mb {

namespace {

using P = MainPrefs;

// Gives the level a model needs, or -1 when the table has no such model. The sign is tested before
// the cast, since a negative number would turn into a huge index.
template <size_t N>
int LevelFor(const std::array<int, N>& table, int n) {
    return n >= 0 && static_cast<size_t>(n) < N ? table[static_cast<size_t>(n)] : -1;
}

}  // namespace

// --- Houses shop ---

int ShopHouses::GetId(std::string_view itemName) {
    // The yard reads the saved house and windmill names through this too, so shop item names and
    // saved names must share one numbering.
    return ShopManager::NumberOf(itemName);
}

void ShopHouses::AnimateShopButton(GameObject& button) {
    ShopManager::AnimateShopButton(button);
}

// Ownership is a stored 1 under the item's own name, so renaming an item in the layout would lose
// the purchase. Level locks are refreshed only when a pet record is linked.
void ShopHouses::UpdateHousesWindmills() {
    GameObject* layout = transLayout.Get();
    if (layout == nullptr) return;
    Prefs& prefs = GetEngine().Module<Prefs>();
    for (const auto& item : layout->Children())
        if (prefs.GetInt(item->Name(), 0) == 1) ShopManager::ShowOwned(*item, true);
    if (links.record) LevelLock::ShowLocks(*layout, links.record->Level);
}

void ShopHouses::BuyHouse(GameObject& item) {
    Buy(item, true);
}

void ShopHouses::BuyWindmill(GameObject& item) {
    Buy(item, false);
}

// Serves both kinds of model; the flag picks the level table, the hint and the yard call. The
// record and hint links must be set, and the audio link as well for a purchase, while a missing
// yard only means that nothing is put up.
void ShopHouses::Buy(GameObject& item, bool house) {
    PetRecord& values = *links.record;
    Hint& hint = *links.hint;
    CustomizeMainScene* yard = links.yard;
    const int n = GetId(item.Name());
    const int level = house ? LevelFor(CustomizeMainScene::HOUSE_LEVEL_REQUIRED, n)
                            : LevelFor(CustomizeMainScene::WINDMILL_LEVEL_REQUIRED, n);
    if (level < 0) {
        Log("houses shop: {} is no model", item.Name());
        return;
    }
    auto select = [&]() {
        if (yard == nullptr) return;
        if (house)
            yard->UpdatePrefShowHouse(n);
        else
            yard->UpdatePrefShowWindmill(n);
    };

    Prefs& prefs = GetEngine().Module<Prefs>();
    // Ownership is tested before level and price, so an owned model can be chosen again free of
    // charge.
    if (prefs.GetInt(item.Name(), 0) == 1) {
        select();
        return;
    }
    if (values.Level < level) {
        hint.ShowHint(hint.iconLevel, Hint::WithNumber(house ? Hint::HINT_LEVEL_REQUIRED_HOUSE
                                                             : Hint::HINT_LEVEL_REQUIRED_WINDMILL,
                                                       level));
        return;
    }
    const int price = ShopManager::PriceOf(item);
    // This test must precede the coin test: a price of -1 would count as affordable for any
    // balance of zero or more.
    if (price < 0) {
        Log("houses shop: the price tag of {} holds no price", item.Name());
        return;
    }
    // Having exactly the price is enough: 300 coins buy an item that costs 300.
    if (values.Coins < price) {
        hint.ShowHint(hint.iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    links.audio->Play(links.audio->audioBuy);
    values.UpdateCoins(price, false);
    // Ownership is stored before the shop is refreshed, because UpdateHousesWindmills reads it
    // back to mark the item as owned.
    prefs.SetInt(item.Name(), 1);
    select();
    UpdateHousesWindmills();
}

// --- The yard ---

void CustomizeMainScene::Initialize(const ShopLinks& shopLinks) {
    // The links come first, since both loads below read the saved names from the linked record.
    links = shopLinks;
    WMSpeed = Windmill::MIN_SPEED;
    if (ParticleSystem* wind = particleWind.Get()) wind->Stop();
    LoadHouse();
    LoadWindmill();
}

// Falling back to model 0 changes only what stands in the yard; the saved name stays as it was.
void CustomizeMainScene::LoadHouse() {
    int n = ShopHouses::GetId(links.record->House);
    if (n < 0 || n >= HOUSE_COUNT) {
        // A stored name we cannot read puts the default house up.
        Log("yard: no house {}, the default one stands", links.record->House);
        n = 0;
    }
    ShowHouse(n);
}

void CustomizeMainScene::LoadWindmill() {
    int n = ShopHouses::GetId(links.record->Windmill);
    if (n < 0 || n >= WINDMILL_COUNT) {
        Log("yard: no windmill {}, the default one stands", links.record->Windmill);
        n = 0;
    }
    ShowWindmill(n);
}

namespace {

// Takes every model out of the place at once (the destruction itself waits for the frame's end),
// so a look-up by name no longer finds the old model and it stops turning.
void ClearPlace(GameObject* place) {
    if (place == nullptr) return;
    for (const auto& child : place->Children()) {
        child->SetActive(false);
        place->GetEngine().Destroy(*child);
    }
}

}  // namespace

void CustomizeMainScene::HideAllHouses() {
    ClearPlace(transformHouse.Get());
}

void CustomizeMainScene::HideAllWindmills() {
    ClearPlace(transformWindmill.Get());
}

void CustomizeMainScene::ShowHouse(int index) {
    GameObject* place = transformHouse.Get();
    if (place == nullptr) return;
    // Index and template are checked before the place is cleared, so a refused request leaves the
    // current house standing.
    if (index < 0 || index >= HOUSE_COUNT || houseTemplates[static_cast<size_t>(index)].empty()) {
        Log("yard: no house model {}", index);
        return;
    }
    HideAllHouses();
    GetEngine().Instantiate(houseTemplates[static_cast<size_t>(index)], &place->GetTransform());
}

// Follows the same order as ShowHouse. The turning speed lives in WMSpeed on the yard and not on
// the model, so swapping windmills keeps it.
void CustomizeMainScene::ShowWindmill(int index) {
    GameObject* place = transformWindmill.Get();
    if (place == nullptr) return;
    if (index < 0 || index >= WINDMILL_COUNT ||
        windmillTemplates[static_cast<size_t>(index)].empty()) {
        Log("yard: no windmill model {}", index);
        return;
    }
    HideAllWindmills();
    GetEngine().Instantiate(windmillTemplates[static_cast<size_t>(index)], &place->GetTransform());
}

// Saves the prefix followed by the number, for example the prefix and "2" for model 2, which
// LoadHouse turns back into an index at the next start.
void CustomizeMainScene::UpdatePrefShowHouse(int index) {
    links.record->House = std::string(P::PREF_PREFIX_HOUSE_) + std::to_string(index);
    ShowHouse(index);
}

void CustomizeMainScene::UpdatePrefShowWindmill(int index) {
    links.record->Windmill = std::string(P::PREF_PREFIX_WINDMILL_) + std::to_string(index);
    ShowWindmill(index);
}

// Publishes functions and not values, so each reading gives the state of that moment. They hold a
// handle to this component: once it is gone, the speed reads as empty text and the wind as
// "false".
void CustomizeMainScene::OnEnable() {
    auto& observables = GetEngine().Module<Observables>();
    Handle<CustomizeMainScene> self(this);
    observables.Publish(std::string(OBSERVABLE_SPEED), [self]() {
        const CustomizeMainScene* c = self.Get();
        // The g format drops needless zeros, so 40.0 reads "40" and 2.5 reads "2.5".
        return c ? fmt::format("{:g}", c->WMSpeed) : std::string();
    });
    observables.Publish(std::string(OBSERVABLE_WIND), [self]() {
        const CustomizeMainScene* c = self.Get();
        const ParticleSystem* wind = c ? c->particleWind.Get() : nullptr;
        return std::string(wind && wind->IsEmitting() ? "true" : "false");
    });
}

// Withdraws the same two names that OnEnable published; a name added there needs its counterpart
// here.
void CustomizeMainScene::OnDisable() {
    auto& observables = GetEngine().Module<Observables>();
    observables.Withdraw(OBSERVABLE_SPEED);
    observables.Withdraw(OBSERVABLE_WIND);
}

// --- Windmill ---

void Windmill::Start() {
    // Looked up once, so the rotor stays still if the scene has no yard component by then.
    customize_ = GetEngine().FindComponent<CustomizeMainScene>();
}

void Windmill::Update() {
    CustomizeMainScene* yard = customize_.Get();
    if (yard == nullptr) return;
    Engine& engine = GetEngine();
    const float dt = engine.DeltaTime();
    ParticleSystem* wind = yard->particleWind.Get();

    // At most one slowing step is taken per frame, and the timer restarts from zero without
    // carrying the excess over. A long frame therefore costs a single step, and the floor is
    // MIN_SPEED.
    timerSlowDown += dt;
    if (timerSlowDown > SLOW_DOWN_TICK) {
        yard->WMSpeed = std::max(MIN_SPEED, yard->WMSpeed - STEP_SLOW_DOWN_SPEED);
        // "Playing" is taken as emitting: the last gusts may still drift after a stop.
        if (wind && wind->IsEmitting() && yard->WMSpeed <= WIND_STOP_SPEED) wind->Stop();
        timerSlowDown = 0;
    }

    // A press on the interface never reaches the yard, nor one while a control is selected.
    Input& input = engine.Module<Input>();
    if (input.PointerDownForWorld() && engine.Module<EventSystem>().CurrentSelected() == nullptr) {
        if (Camera* camera = Camera::Main(engine)) {
            const Ray ray = camera->ScreenPointToRay(input.PointerDownPosition());
            RaycastHit hit;
            if (Physics::Raycast(engine, ray, TAP_RAY_DISTANCE, hit) && hit.collider &&
                hit.collider->GetGameObject().Name() == P::COLLIDER_WINDMILL) {
                // The step is picked by the speed before the tap, and the sum is then capped, so
                // tapping at full speed still gives the butterflies and the sound but no more
                // speed.
                const float step =
                    yard->WMSpeed < MAX_FAST_SPEED ? STEP_INCREASE_SPEED_FAST : STEP_INCREASE_SPEED;
                yard->WMSpeed = std::min(MAX_SPEED, yard->WMSpeed + step);
                // The wind starts above one threshold and stops at or below another, in the
                // slowing step above. Testing for emission first avoids restarting a wind that is
                // already blowing.
                if (wind && !wind->IsEmitting() && yard->WMSpeed > START_STOP_WIND) wind->Play();
                ShopManager::PlayButtonAttention(yard->animatorButterflyContainer.Get(),
                                                 CustomizeMainScene::STATE_BUTTERFLY_MOVING);
                if (CharacterAudioManager* audio = yard->links.audio)
                    audio->Play(audio->audioWindmill);
            }
        }
    }

    // Scaling by the frame time makes the turn independent of the frame rate: a speed of 90 over
    // 0.02 seconds turns the rotor by 1.8 about its x axis. A tap in this frame already counts.
    GetTransform().Rotate({yard->WMSpeed * dt, 0, 0});
}

}  // namespace mb
