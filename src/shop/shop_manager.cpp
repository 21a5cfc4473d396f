/*
 * Runs the shop form: it reads an item's number from its object name and its price from the text
 * on its tag, then sells portions, flasks, animals and cow skins against the pet record. Ownership
 * of animals and skins is kept in the stored preferences, while coins, level, stock and the worn
 * skin come from the record. A purchase checks its conditions, charges the coins, then updates the
 * display; a refusal only shows a hint. The forms' controller must hand over the links before the
 * first refresh, because the shop methods use the record without testing it.
 */
#include <algorithm>
#include <charconv>
#include <string>

#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "core/pet_record.h"
#include "core/stored_numbers.h"
#include "cow/cow_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "shop/shop.h"
#include "ui/hint.h"

namespace mb {

namespace {

using P = MainPrefs;

// The stored key counts skins from 1, while item names and the record's CowSkin count from 0, so
// item number 0 is stored with the suffix 1.
std::string SkinKey(int k) {
    return std::string(P::PREF_PREFIX_HAVE_SKIN) + std::to_string(k);
}

// Gives null for an index past the last child, so callers can walk a form's layout step by step
// and stop where a part is absent.
Transform* ChildOf(const GameObject& object, size_t index) {
    const Transform& t = object.GetTransform();
    return index < t.ChildCount() ? t.Child(index) : nullptr;
}

// Does nothing for a missing object, animator or state, so the button methods can pass on the
// result of a failed child lookup.
void PlayAlpha(GameObject* object) {
    if (object == nullptr) return;
    Animator* animator = object->GetComponent<Animator>();
    if (animator != nullptr && animator->HasState(0, ShopManager::STATE_ALPHA))
        animator->Play(ShopManager::STATE_ALPHA);
}

}  // namespace

// --- Item layout ---

int ShopManager::NumberOf(std::string_view itemName) {
    // Only what follows the last separator counts, and it must be a whole non-negative number:
    // "12" gives 12, while "", "12a", "-3" or a value too large for int gives -1.
    const size_t at = itemName.rfind(ITEM_NAME_SEPARATOR);
    if (at == std::string_view::npos) return -1;
    const std::string_view digits = itemName.substr(at + 1);
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return -1;
    return value;
}

// The layout is fixed by child order: child 1 of the item is the tag, and the tag's child 0
// carries the text. "250" gives 250 and "0" is a valid free price; "", "250 " or "+250" gives -1,
// which buyers treat as no price.
int ShopManager::PriceOf(const GameObject& item) {
    Transform* tag = ChildOf(item, 1);
    Transform* label = tag ? ChildOf(tag->GetGameObject(), 0) : nullptr;
    const Text* text = label ? label->GetGameObject().GetComponent<Text>() : nullptr;
    if (text == nullptr) return -1;
    const std::string& s = text->text;
    int value = -1;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < 0) return -1;
    return value;
}

// Tag and owned mark are opposites, so an item shows one or the other. PriceOf finds the tag by
// position and doesn't test whether it is active, so hiding it here doesn't affect the price.
void ShopManager::ShowOwned(GameObject& item, bool owned) {
    if (Transform* tag = ChildOf(item, 1)) tag->GetGameObject().SetActive(!owned);
    if (Transform* mark = ChildOf(item, 2)) mark->GetGameObject().SetActive(owned);
}

// --- Displays ---

void LevelLock::ShowLocks(GameObject& root, int level) {
    std::vector<LevelLock*> locks;
    root.GetComponentsInChildren<LevelLock>(locks, true);
    // A lock disappears as soon as the level equals the requirement: with requiredLevel 5 it shows
    // at level 4 and is hidden at level 5.
    for (LevelLock* lock : locks) lock->GetGameObject().SetActive(level < lock->requiredLevel);
}

// Rebuilds the display from the record and the stored preferences without changing either, so it
// can run after any change. The record must be set; absent texts, buttons and items are skipped.
void ShopManager::UpdateShopItems() {
    const PetRecord& values = *links.record;
    LevelLock::ShowLocks(GetGameObject(), values.Level);
    if (Text* t = textWaterCount.Get()) t->text = std::to_string(values.WaterCount);
    if (Text* t = textFoodCount.Get()) t->text = std::to_string(values.FoodCount);
    if (Text* t = textMilkCount.Get()) t->text = std::to_string(values.MilkBucketCount);

    CheckForBounceButton(animatorBtnWater.Get(), values.WaterCount);
    CheckForBounceButton(animatorBtnFood.Get(), values.FoodCount);
    CheckForBounceButtonMilkBucket(animatorBtnSellMilk.Get(), values.MilkBucketCount);

    Prefs& prefs = GetEngine().Module<Prefs>();
    for (const Handle<GameObject>& skin : transformCategoryCowSkin) {
        GameObject* item = skin.Get();
        if (item == nullptr) continue;
        const int j = NumberOf(item->Name());
        // An item without a number counts as not owned, and no key is looked up for it.
        ShowOwned(*item, j >= 0 && ReadStoredBool(prefs, SkinKey(j + 1)));
    }
    ShowWornSkin();
    const struct {
        const Handle<GameObject>& item;
        std::string_view key;
    } animals[] = {{transformChicken, P::PREF_CHICKEN},
                   {transformPigs, P::PREF_PIGS},
                   {transformHourse, P::PREF_HORSE}};
    for (const auto& a : animals)
        if (GameObject* item = a.item.Get()) ShowOwned(*item, ReadStoredBool(prefs, a.key));
}

// CowSkin holds the item number j, so it is compared with NumberOf directly, without the shift
// that SkinKey needs. The mark is found by name, the item's own name plus the suffix, not by child
// position.
void ShopManager::ShowWornSkin() {
    const int worn = links.record ? links.record->CowSkin : -1;
    for (const Handle<GameObject>& skin : transformCategoryCowSkin) {
        GameObject* item = skin.Get();
        if (item == nullptr) continue;
        if (Transform* mark = item->GetTransform().Find(item->Name() + std::string(SUFFIX_WORN)))
            mark->GetGameObject().SetActive(NumberOf(item->Name()) == worn);
    }
}

// Returns early when the state is already playing; otherwise each refresh would restart the
// button's animation from its beginning.
void ShopManager::PlayButtonAttention(Animator* animator, std::string_view state) {
    if (animator == nullptr || animator->GetCurrentStateInfo(0).IsName(state)) return;
    animator->CrossFade(state, P::CROSS_FADE_DEF_TIME, 0, 0);
}

void ShopManager::CheckForBounceButton(Animator* animator, int count) {
    PlayButtonAttention(animator, count == 0 ? STATE_BTN_UP_DOWN : STATE_BTN_IDLE);
}

// The reverse of the water and food rule: those buttons bounce when the stock is 0, this one when
// there is at least one bucket to sell.
void ShopManager::CheckForBounceButtonMilkBucket(Animator* animator, int count) {
    PlayButtonAttention(animator, count > 0 ? STATE_BTN_UP_DOWN : STATE_BTN_IDLE);
}

// The animator sits two levels down here, on the first child of the first child; AnimateShopButton
// looks one level down and AnimateShopPageButton on the button itself.
void ShopManager::AnimateShopButtonWithCounter(GameObject& button) {
    Transform* outer = ChildOf(button, 0);
    Transform* inner = outer ? ChildOf(outer->GetGameObject(), 0) : nullptr;
    PlayAlpha(inner ? &inner->GetGameObject() : nullptr);
}

void ShopManager::AnimateShopButton(GameObject& button) {
    Transform* child = ChildOf(button, 0);
    PlayAlpha(child ? &child->GetGameObject() : nullptr);
}

void ShopManager::AnimateShopPageButton(GameObject& button) {
    PlayAlpha(&button);
}

// --- Helpers ---

void ShopManager::Refuse(std::string_view icon, std::string_view text) {
    links.hint->ShowHint(icon, text);
}

void ShopManager::PlayBuySound() {
    links.audio->Play(links.audio->audioBuy);
}

// --- Portions and milk ---

// The record tells the shop button about the new stock.
void ShopManager::BuyPortion(bool water, int price) {
    // Having exactly the price is enough. The display is refreshed on both paths, so the counters
    // and bouncing buttons match the record even after a refusal.
    PetRecord& values = *links.record;
    if (values.Coins >= price) {
        PlayBuySound();
        if (water)
            values.UpdateWaterCount(1, true);
        else
            values.UpdateFoodCount(1, true);
        values.UpdateCoins(price, false);
    } else {
        Refuse(links.hint->iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
    }
    UpdateShopItems();
}

void ShopManager::BuyWater() {
    BuyPortion(true, PRICE_WATER);
}

void ShopManager::BuyFood() {
    BuyPortion(false, PRICE_FOOD);
}

// Sells one bucket per call and refuses at zero, so the count is never lowered from an empty
// stock.
void ShopManager::SellMilk() {
    PetRecord& values = *links.record;
    if (values.MilkBucketCount <= 0) {
        Refuse(links.hint->iconMilkBucket, Hint::HINT_TEXT_NO_MILK_BUCKET);
    } else {
        PlayBuySound();
        values.UpdateCoins(PRICE_MILK, true);
        values.UpdateMilkBucketCount(1, false);
    }
    UpdateShopItems();
}

// --- Flasks: all four needs at once ---

void ShopManager::BuyFlaskPlusAll() {
    // The coins are checked before anything changes, and one charge covers all four needs. No
    // refresh follows, since UpdateShopItems shows none of these percentages.
    PetRecord& values = *links.record;
    if (values.Coins < PRICE_MINUS_PLUS_ALL_VALUES) {
        Refuse(links.hint->iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    PlayBuySound();
    values.UpdateCoins(PRICE_MINUS_PLUS_ALL_VALUES, false);
    values.UpdateWaterPercent(100, true);
    values.UpdateFoodPercent(100, true);
    values.UpdateFunPercent(100, true);
    values.UpdateSleepPercent(100, true);
}

// Same price and same check as BuyFlaskPlusAll; only the direction flag of the four needs differs.
void ShopManager::BuyFlaskMinusAll() {
    PetRecord& values = *links.record;
    if (values.Coins < PRICE_MINUS_PLUS_ALL_VALUES) {
        Refuse(links.hint->iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    PlayBuySound();
    values.UpdateCoins(PRICE_MINUS_PLUS_ALL_VALUES, false);
    values.UpdateWaterPercent(100, false);
    values.UpdateFoodPercent(100, false);
    values.UpdateFunPercent(100, false);
    values.UpdateSleepPercent(100, false);
}

// --- Animals ---

void ShopManager::BuyChicken(GameObject& button) {
    BuyShopAnimal(button, ShopAnimal::Chicken, P::PREF_CHICKEN, P::LEVEL_REQUIRED_FOR_CHICKENS,
                  Hint::HINT_LEVEL_REQUIRED_CHICKEN);
}

void ShopManager::BuyPigs(GameObject& button) {
    BuyShopAnimal(button, ShopAnimal::Pigs, P::PREF_PIGS, P::LEVEL_REQUIRED_FOR_PIGS,
                  Hint::WithNumber(Hint::HINT_LEVEL_REQUIRED_PIGS, P::LEVEL_REQUIRED_FOR_PIGS));
}

void ShopManager::BuyHorse(GameObject& button) {
    BuyShopAnimal(button, ShopAnimal::Hourse, P::PREF_HORSE, P::LEVEL_REQUIRED_FOR_HORSE,
                  Hint::WithNumber(Hint::HINT_LEVEL_REQUIRED_HORSE, P::LEVEL_REQUIRED_FOR_HORSE));
}

// The checks run in a fixed order: readable price, ownership, level, coins. The first that fails
// ends the call, so a player short of both level and coins sees only the level hint. Nothing is
// charged or stored until all have passed.
void ShopManager::BuyShopAnimal(GameObject& button, ShopAnimal animal, std::string_view prefName,
                                int levelRequired, std::string_view hintText) {
    PetRecord& values = *links.record;
    LastSelectedShopItem = &button;
    LastSelectedShopItemPrice = PriceOf(button);
    if (LastSelectedShopItemPrice < 0) {
        Log("shop: the price tag of {} holds no price", button.Name());
        return;
    }
    Prefs& prefs = GetEngine().Module<Prefs>();
    if (ReadStoredBool(prefs, prefName)) {
        // Owned: the chickens may have been sent away; the other animals need nothing.
        if (animal == ShopAnimal::Chicken && links.cow) links.cow->EnableChicken(true);
        return;
    }
    if (values.Level < levelRequired) {
        Refuse(links.hint->iconLevel, hintText);
        return;
    }
    if (values.Coins < LastSelectedShopItemPrice) {
        Refuse(links.hint->iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    PlayBuySound();
    values.UpdateCoins(LastSelectedShopItemPrice, false);
    ShowOwned(button, true);
    // Uses the same key that UpdateShopItems reads, so the item still shows as owned at the next
    // refresh. The record's own flag is set separately below.
    prefs.SetInt(prefName, 1);
    switch (animal) {
        case ShopAnimal::Hourse:
            values.Horse = true;
            break;
        case ShopAnimal::Pigs:
            values.Pigs = true;
            break;
        case ShopAnimal::Chicken:
            values.Chicken = true;
            if (links.cow) links.cow->EnableChicken(true);
            break;
    }
}

// --- Skins ---

void ShopManager::BuyCowSkin(GameObject& button) {
    LastSelectedShopItem = &button;
    const int j = NumberOf(button.Name());
    // For item number 3, k is 4: the stored key ends in 4, the required level is entry 3 of the
    // table, and CowSkin becomes 3 again.
    const int k = j < 0 ? -1 : j + 1;
    // Must be set before the call at the end, which takes the price and the item from these fields
    // rather than from parameters.
    LastSelectedShopItemPrice = PriceOf(button);
    // Keeps k - 1 inside the level table; a name without a number arrives here as -1 and is
    // ignored.
    if (k < 1 || k > COW_SKIN_COUNT) return;
    if (LastSelectedShopItemPrice < 0) {
        Log("shop: the price tag of {} holds no price", button.Name());
        return;
    }
    const bool owned = ReadStoredBool(GetEngine().Module<Prefs>(), SkinKey(k));
    CheckForRequiredLevelAndBuyCowSkin(SKIN_LEVEL_REQUIRED[static_cast<size_t>(k - 1)], k, owned);
}

// An owned skin skips the level, the coins and the charge and is simply put on; a new one is
// bought and worn in the same step. cowSkinPref counts from 1.
void ShopManager::CheckForRequiredLevelAndBuyCowSkin(int level, int cowSkinPref, bool isBuyed) {
    PetRecord& values = *links.record;
    if (!isBuyed) {
        if (values.Level < level) {
            Refuse(links.hint->iconLevel, Hint::WithNumber(Hint::HINT_LEVEL_REQUIRED_SKIN, level));
            return;
        }
        // A free skin passes this test with 0 coins, so its first choice goes through the purchase
        // path and stores its key.
        if (values.Coins < LastSelectedShopItemPrice) {
            Refuse(links.hint->iconCoin, Hint::HINT_TEXT_NOT_ENOUGH_COINS);
            return;
        }
        PlayBuySound();
        values.UpdateCoins(LastSelectedShopItemPrice, false);
        if (GameObject* item = LastSelectedShopItem.Get()) ShowOwned(*item, true);
        GetEngine().Module<Prefs>().SetInt(SkinKey(cowSkinPref), 1);
    }
    // The coat follows the record's choice.
    values.ChooseCowSkin(cowSkinPref - 1);
    // Has to come after the record's choice, because it reads CowSkin to decide which mark to
    // show.
    ShowWornSkin();
}

// --- Pages ---

void ShopManager::ScrollToPage1() {
    // The scroll is skipped if the panel is already in that state, but both tabs are marked again
    // each time, so exactly one is selected.
    PlayButtonAttention(animatorShopPanel.Get(), STATE_SCROLL_TO_PAGE_1);
    MarkPageTab(imagePage1.Get(), true);
    MarkPageTab(imagePage2.Get(), false);
}

void ShopManager::ScrollToPage2() {
    PlayButtonAttention(animatorShopPanel.Get(), STATE_SCROLL_TO_PAGE_2);
    MarkPageTab(imagePage1.Get(), false);
    MarkPageTab(imagePage2.Get(), true);
}

void ShopManager::MarkPageTab(Image* tab, bool selected) const {
    if (tab == nullptr) return;
    tab->color = selected ? colorPageSelected : colorPageNoSelected;
    // The underline tells the chosen page without its colour.
    if (Transform* line = tab->GetTransform().Find(TAB_UNDERLINE))
        line->GetGameObject().SetActive(selected);
}

// --- The forms' controller ---

void ShopFormsController::OnFormOpened(GameObject& form) {
    // The links go in before the refresh, which reads the record through them. A form with neither
    // component is left alone.
    if (ShopManager* shop = form.GetComponent<ShopManager>()) {
        ShopManagerInstance = shop;
        shop->Initialize(links);
        shop->UpdateShopItems();
    } else if (ShopHouses* houses = form.GetComponent<ShopHouses>()) {
        ShopHousesInstance = houses;
        houses->links = links;
        houses->UpdateShopItems();
    }
}

}  // namespace mb
