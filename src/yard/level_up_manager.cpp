/*
 * Runs a level-up: the level goes up first, then the form is requested and filled while the sound,
 * the coins and the particles follow. formAccepted_ ties these steps together: it is true only
 * inside ShowFormLevelUp once the requested form has opened, and without it FormText and
 * FormRawImage return null. Initialize must come before any level-up, since main is null until
 * then; ShowParticles needs no main, and Main::Start calls it earlier.
 */
#include "yard/level_up_manager.h"

#include <algorithm>

#include "core/character_audio_manager.h"
#include "core/game_config.h"
#include "core/main_prefs.h"
#include "platform/engine/config.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/services.h"
#include "shop/shop.h"
#include "ui/form_components.h"
#include "ui/forms_manager.h"
#include "yard/character_values.h"
#include "yard/main.h"

namespace mb {

namespace {

// The forms record may hold its parts as plain pointers or as handles; both read the same here.
template <class T>
T* Resolve(T* p) {
    return p;
}
template <class T>
T* Resolve(const Handle<T>& h) {
    return h.Get();
}

// Gives null for a slot past the end, so a form with fewer slots is filled as far as it goes.
template <class Slots>
auto SlotAt(const Slots& slots, size_t slot) -> decltype(Resolve(slots[0])) {
    return slot < slots.size() ? Resolve(slots[slot]) : nullptr;
}

}  // namespace

void LevelUpManager::Initialize(Main& mainRoot) {
    main = &mainRoot;
    // main is stored first because UpdateXP can lead straight into ShowFormLevelUp, which reads
    // it.
    if (main->characterValues) main->characterValues->UpdateXP(0, true);
}

void LevelUpManager::ShowFormLevelUp() {
    CharacterValues* values = main ? main->characterValues : nullptr;
    if (values == nullptr) return;

    values->UpdateLevel(1, true);
    const int level = values->Level;

    // With another form open the forms manager drops the request; the level, the coins, the
    // sound and the particles still happen, only the form's slots stay unwritten.
    formAccepted_ = false;
    if (FormsManager* forms = main->formsManager) {
        // Read before ShowForm, because afterwards IsFormOpened is true in both cases. With
        // another form open, wasOpen is true and formAccepted_ stays false, so that form's slot 0
        // is not overwritten with a level number.
        const bool wasOpen = forms->IsFormOpened;
        forms->ShowForm(FormsManager::FORM_LEVEL_UP);
        formAccepted_ = !wasOpen && forms->IsFormOpened;
    }
    if (Text* text = FormText(TEXT_SLOT_LEVEL)) text->text = std::to_string(level);
    if (Text* text = FormText(TEXT_SLOT_COINS)) text->text = "+" + std::to_string(COINS_PER_LEVEL);

    if (CharacterAudioManager* audio = main->audioManager) audio->Play(audio->audioLevelUp);

    values->UpdateCoins(COINS_PER_LEVEL, true);
    UpdateUnlockedItem(level);
    ShowParticles(true);
    // Ends the time for writing: a later direct call to UpdateUnlockedItem finds no slots and
    // leaves whatever form is open alone.
    formAccepted_ = false;
}

// Every level at which the shop offers an animal or a skin must be one the form announces.
constexpr bool AnnouncesEveryUnlock() {
    const auto announced = [](int level) {
        for (int l : LevelUpManager::UNLOCKING_LEVELS)
            if (l == level) return true;
        return false;
    };
    // Skins required at level 1 or lower are skipped, as the announced levels begin at 2.
    for (int level : ShopManager::SKIN_LEVEL_REQUIRED)
        if (level > 1 && !announced(level)) return false;
    return announced(MainPrefs::LEVEL_REQUIRED_FOR_CHICKENS) &&
           announced(MainPrefs::LEVEL_REQUIRED_FOR_PIGS) &&
           announced(MainPrefs::LEVEL_REQUIRED_FOR_HORSE);
}
// Stops the build when a shop requirement is missing from UNLOCKING_LEVELS. A listed level that no
// shop item uses still passes.
static_assert(AnnouncesEveryUnlock());

bool LevelUpManager::IsUnlockingLevel(int level) {
    return std::find(UNLOCKING_LEVELS.begin(), UNLOCKING_LEVELS.end(), level) !=
           UNLOCKING_LEVELS.end();
}

std::string LevelUpManager::UnlockedPicturePath(int level) {
    return std::string(RESOURCES_LEVELUP_UNLOCKED_PREFIX) + std::to_string(level);
}

// Level 8 is listed and gets the picture LevelUnlocked/8; level 9 is not, so its message says
// "won" and the picture object is hidden.
void LevelUpManager::UpdateUnlockedItem(int level) {
    if (IsUnlockingLevel(level))
        LoadUnlockedRawImage(level);
    else
        NoUnlockedItems(level);
}

void LevelUpManager::LoadUnlockedRawImage(int level) {
    // fmt::runtime has the pattern parsed on each call, so a bad placeholder throws here instead
    // of failing the build.
    if (Text* text = FormText(TEXT_SLOT_MESSAGE))
        text->text = fmt::format(fmt::runtime(PATTERN_LEVEL_UP_UNLOCKED_ITEM), level);
    if (RawImage* raw = FormRawImage(RAW_IMAGE_SLOT_UNLOCKED)) {
        const std::string path = UnlockedPicturePath(level);
        // A missing picture leaves the raw image without a texture; nothing else changes.
        raw->texture = pictureLoader ? pictureLoader(path) : nullptr;
        if (!raw->texture) Log("level up: no picture {}", path);
    }
}

void LevelUpManager::NoUnlockedItems(int level) {
    if (Text* text = FormText(TEXT_SLOT_MESSAGE))
        text->text = fmt::format(fmt::runtime(PATTERN_LEVEL_UP_WON), level);
    if (RawImage* raw = FormRawImage(RAW_IMAGE_SLOT_UNLOCKED))
        raw->GetGameObject().SetActive(false);
}

void LevelUpManager::ShowParticles(bool enable) {
    for (ParticleSystem* p : {particlesGOLeafs, particlesGORainbowLights}) {
        if (p == nullptr) continue;
        if (enable)
            p->Play();
        else
            p->Stop();
    }
}

void LevelUpManager::LevelUpShare() {
    if (main == nullptr || main->characterValues == nullptr) return;
    // The number is appended with no separator, so the configured link must end exactly where the
    // level belongs.
    const std::string& link = GameSettings::Of(GetEngine()).links.levelShareLink;
    GetEngine().Module<Services>().Uri().OpenUri(link +
                                                 std::to_string(main->characterValues->Level));
}

Text* LevelUpManager::FormText(size_t slot) const {
    if (!formAccepted_ || main == nullptr || main->formsManager == nullptr) return nullptr;
    FormComponents* form = Resolve(main->formsManager->FormComponentsInstance);
    return form ? SlotAt(form->textComponents, slot) : nullptr;
}

RawImage* LevelUpManager::FormRawImage(size_t slot) const {
    if (!formAccepted_ || main == nullptr || main->formsManager == nullptr) return nullptr;
    FormComponents* form = Resolve(main->formsManager->FormComponentsInstance);
    return form ? SlotAt(form->rawImageComponents, slot) : nullptr;
}

}  // namespace mb
