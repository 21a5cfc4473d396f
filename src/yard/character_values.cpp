/*
 * Binds the pet record's change signals to the main canvas and decides when the record is loaded
 * and saved. Awake subscribes the listeners, Initialize sets main and does the first load, and
 * from then on Processing decays the needs, moves the coin counter and watches the back key once
 * per call. A listener redraws what changed, and for some changes also raises saveWanted_, which
 * the next Processing turns into one background save. Losing focus or quitting saves directly, and
 * regaining focus loads again. Awake has to come before Initialize, and Processing does nothing
 * until a load has finished.
 */
#include "yard/character_values.h"

#include <algorithm>
#include <cmath>

#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "cow/cow_skin.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"
#include "yard/level_up_manager.h"
#include "yard/main.h"

namespace mb {

namespace {

using P = MainPrefs;

// fmt::runtime leaves the pattern unchecked until this runs, so a malformed pattern would throw
// here and not fail the build. A value of 40 gives "40%".
std::string PercentText(int value) {
    return fmt::format(fmt::runtime(CharacterValues::PATTERN_PERCENT), value);
}

// The button and slider animators are the cow controller's; none in a scene without one.
CowController* CowOf(const Main* main) {
    // A null main, as before Initialize, gives null too, so callers need a single test for both
    // cases.
    return main ? main->cowController : nullptr;
}

// Text and fill are each optional. The cast makes the division fractional; between two ints, every
// value below MAX_PERCENT would give an empty fill.
void ShowPercent(Text* text, Image* fill, int value) {
    if (text) text->text = PercentText(value);
    if (fill) fill->SetFillAmount(static_cast<float>(value) / CharacterValues::MAX_PERCENT);
}

}  // namespace

// --- Lifecycle ---

// The listeners hold a handle: the record's signals die with this component, but a routine of
// another component may still change the record during the frame the scene goes away.
void CharacterValues::Awake() {
    const Handle<CharacterValues> self(this);
    needChanged.Connect([self](Need need) {
        if (CharacterValues* cv = self.Get()) cv->ShowNeed(need);
    });
    coinsChanged.Connect([self](int before) {
        if (CharacterValues* cv = self.Get()) cv->ShowCoins(before);
    });
    xpChanged.Connect([self] {
        if (CharacterValues* cv = self.Get()) cv->UpdateGUIXP();
    });
    levelChanged.Connect([self] {
        if (CharacterValues* cv = self.Get()) cv->UpdateGUILevel();
    });
    // Without a level-up manager the signal passes with no form; the level text has its own
    // listener above.
    levelUp.Connect([self] {
        CharacterValues* cv = self.Get();
        if (cv && cv->main && cv->main->levelUpManager) cv->main->levelUpManager->ShowFormLevelUp();
    });
    stockChanged.Connect([self] {
        if (CharacterValues* cv = self.Get()) cv->CheckForBounceShopButton();
    });
    // What the player earned or bought is saved by the next frame, all changes of a frame in one.
    const auto wantSave = [self](auto&&...) {
        // Takes any arguments because coinsChanged passes an int and the other signals connected
        // to it pass none. It only raises the flag; Processing does the writing.
        if (CharacterValues* cv = self.Get()) cv->saveWanted_ = true;
    };
    coinsChanged.Connect(wantSave);
    stockChanged.Connect(wantSave);
    levelChanged.Connect(wantSave);
    skinChanged.Connect(wantSave);
    skinChanged.Connect([self] {
        if (CharacterValues* cv = self.Get())
            cv->SetCowSkin(std::string(P::PREFIX_BUTTON_COW_SKIN) + std::to_string(cv->CowSkin));
    });
}

// Meant to run once per component, since another call would connect activityChanged a second time.
// main is stored first because the load below reaches the cow's animators and the hint through it.
void CharacterValues::Initialize(Main& mainRoot) {
    main = &mainRoot;
    // Our Text always wraps at its rect, so the name needs no overflow setting.
    if (inputFieldName) {
        inputFieldName->onEndEdit = [self = Handle<CharacterValues>(this)](const std::string&) {
            if (CharacterValues* cv = self.Get()) cv->OnEndEditCharacterName();
        };
    }
    if (CowController* cow = CowOf(main)) {
        cow->activityChanged.Connect([self = Handle<CharacterValues>(this)] {
            if (CharacterValues* cv = self.Get()) cv->CheckForSleepBounce();
        });
    }
    LoadPrefs();
    // Set only after the load, so a focus event that arrives earlier cannot save or reload the
    // record.
    AlreadyRun = true;
    TellWhenProgressCannotBeSaved();
}

void CharacterValues::OnApplicationFocus(bool hasFocus) {
    // The engine may report focus before the scene's start has loaded anything.
    if (!AlreadyRun) return;
    if (hasFocus) {
        LoadPrefs();
        AlreadyRun = true;
    } else {
        SavePrefs();
    }
}

void CharacterValues::OnApplicationQuit() {
    // No AlreadyRun test: the level guard of the save keeps an unloaded record out of the store.
    SavePrefs();
}

DateTime CharacterValues::Now() const {
    return GetEngine().Module<Runtime>().Now();
}

// --- Record ---

void CharacterValues::LoadPrefs() {
    Load(GetEngine().Module<Prefs>(), Now());

    UpdateGUICoins();
    UpdateGUILevel();
    UpdateCharacterName();
    UpdateCowMilkPercent(0, true);
    SetCowSkin(std::string(P::PREFIX_BUTTON_COW_SKIN) + std::to_string(CowSkin));

    StartCheckForBounceGames();
    ShowPercentShortAnimations();

    // Set last: this opens Processing, which must not decay or save values that were not loaded
    // yet.
    IsLoadPrefs = true;
}

void CharacterValues::SavePrefs() {
    // This save covers whatever was flagged so far, so the flag is cleared and the
    // SAVE_EVERY_SECONDS count starts over; otherwise the next Processing would save the same
    // state again.
    saveWanted_ = false;
    sincePlaySave_ = 0;
    Save(GetEngine().Module<Prefs>(), Now());
    TellWhenProgressCannotBeSaved();
}

void CharacterValues::TellWhenProgressCannotBeSaved() {
    // toldCannotSave_ is raised only once a hint is really shown. With no hint object or no
    // problem yet, the next save asks again.
    if (toldCannotSave_ || main == nullptr || main->hint == nullptr) return;
    const std::optional<std::string> problem = GetEngine().Module<Prefs>().Store().Problem();
    if (!problem) return;
    toldCannotSave_ = true;
    main->hint->ShowHint(main->hint->iconCoin,
                         fmt::format(fmt::runtime(TEXT_CANNOT_SAVE), *problem));
}

void CharacterValues::SavePrefsInBackground() {
    saveWanted_ = false;
    sincePlaySave_ = 0;
    Prefs& prefs = GetEngine().Module<Prefs>();
    // When Write returns false nothing goes to the store's writer. Flag and timer are already
    // reset by then, so the next try comes with another change or after SAVE_EVERY_SECONDS.
    if (Write(prefs, Now())) prefs.SaveInBackground();
    TellWhenProgressCannotBeSaved();
}

void CharacterValues::Processing() {
    if (!IsLoadPrefs) return;
    const float dt = GetEngine().DeltaTime();
    // Runs before the save test below, so a change signalled during the decay is saved by this
    // same call.
    DecreaseValues(dt);
    CoinsLerp();
    ShowExitForm();
    sincePlaySave_ += dt;
    if (saveWanted_ || sincePlaySave_ >= SAVE_EVERY_SECONDS) SavePrefsInBackground();
}

void CharacterValues::ShowExitForm() {
    if (!GetEngine().Module<Input>().BackKeyDown()) return;
    if (main == nullptr || main->formsManager == nullptr) return;
    // With a form already open the back key does not put the exit form on top of it.
    if (main->formsManager->IsFormOpened) return;
    main->formsManager->ShowForm(FormsManager::FORM_EXIT);
}

// --- What the record's changes show ---

void CharacterValues::ShowNeed(Need need) {
    // Null without a cow controller: the cues are then skipped, while texts and circles are still
    // updated.
    CowController* cow = CowOf(main);
    switch (need) {
        case Need::Water:
            if (cow) CheckForBounceButton(cow->animatorWater.Get(), WaterPercent);
            CheckForBounceShopButton();
            UpdateGUIWaterPercent();
            break;
        case Need::Food:
            if (cow) CheckForBounceButton(cow->animatorFood.Get(), FoodPercent);
            CheckForBounceShopButton();
            UpdateGUIFoodPercent();
            break;
        // The one need that leaves the shop button alone; the other four also recheck it.
        case Need::Fun:
            if (cow) CheckForBounceButton(cow->animatorFun.Get(), FunPercent);
            UpdateGUIFunPercent();
            break;
        case Need::Sleep:
            CheckForSleepBounce();
            UpdateGUISleepPercent();
            CheckForBounceShopButton();
            break;
        case Need::Milk:
            CheckForBounceSliderMilk();
            UpdateGUICowMilkPercent();
            CheckForBounceShopButton();
            break;
    }
}

// Finds the shop button's animator and passes it to the overload that holds the cue's rule.
void CharacterValues::CheckForBounceShopButton() {
    if (CowController* cow = CowOf(main)) CheckForBounceShopButton(cow->animatorShop.Get());
}

// The counter runs from the balance before the change, whatever it was showing.
void CharacterValues::ShowCoins(int before) {
    tempCoins.x = static_cast<float>(before);
    targetCoins.x = static_cast<float>(Coins);
    isCoinsProcessing = true;
    // Takes the first step at once, so the counter already moves in the frame of the change.
    CoinsLerp();
}

// --- Displays ---

void CharacterValues::UpdateGUIWaterPercent() {
    ShowPercent(textWaterPercent, imageWaterPercentFill, WaterPercent);
    ChangePercentCircleColor(imageWaterBackground, WaterPercent);
}

void CharacterValues::UpdateGUIFoodPercent() {
    ShowPercent(textFoodPercent, imageFoodPercentFill, FoodPercent);
    ChangePercentCircleColor(imageFoodBackground, FoodPercent);
}

void CharacterValues::UpdateGUIFunPercent() {
    ShowPercent(textFunPercent, imageFunPercentFill, FunPercent);
    ChangePercentCircleColor(imageFunBackground, FunPercent);
}

void CharacterValues::UpdateGUISleepPercent() {
    ShowPercent(textSleepPercent, imageSleepPercentFill, SleepPercent);
    ChangePercentCircleColor(imageSleepBackground, SleepPercent);
}

void CharacterValues::UpdateGUICowMilkPercent() {
    if (textCowMilkPercent) textCowMilkPercent->text = PercentText(CowMilkPercent);
    // The slider gets the percent itself, not a fraction as the circles do, so its range has to be
    // in percent.
    if (sliderCowMilk) sliderCowMilk->SetValue(static_cast<float>(CowMilkPercent));
}

// The badge is looked up by name among the children of the image's parent, so it must be a sibling
// of the image. A value of 8 shows grey without a badge, 7 shows red with one.
void CharacterValues::ChangePercentCircleColor(Image* image, int value) {
    if (image == nullptr) return;
    if (GameObject* button = image->GetGameObject().Parent())
        for (auto& child : button->Children())
            if (child->Name() == LOW_NEED_BADGE) child->SetActive(value < MIN_PERCENT_RED_CIRCLE);
    if (value >= MIN_PERCENT_RED_CIRCLE) {
        image->sprite = spriteGrayCircle.sprite;
        image->color = spriteGrayCircle.color;
    } else {
        // A low need shows a full red ring whatever its fill.
        image->sprite = spriteRedCircle.sprite;
        image->color = spriteRedCircle.color;
        image->SetFillAmount(1);
    }
}

void CharacterValues::CoinsLerp() {
    if (!isCoinsProcessing) return;
    // At 60 frames a second t is 6 / 60 = 0.1, so a run from 100 to 150 shows 105 after one step.
    // A slow frame of 0.2 s would give 1.2 and overshoot; the clamp lands it on the target.
    const float t = std::clamp(GetEngine().DeltaTime() * COINS_SPEED, 0.0f, 1.0f);
    tempCoins = tempCoins + (targetCoins - tempCoins) * t;
    // nearbyint rounds in the default mode: nearest, halves to even.
    if (textCoins)
        textCoins->text =
            fmt::format("{}", static_cast<long long>(std::nearbyint(double{tempCoins.x})));
    // Each step covers only a part of the distance, so the target may never be met exactly and a
    // threshold ends the run. The text is already right by then: less than 0.01 from a whole
    // number rounds to that number.
    if (std::fabs(tempCoins.x - targetCoins.x) < FLOAT_MIN) isCoinsProcessing = false;
}

// Writes the balance directly, without the counter's run.
void CharacterValues::UpdateGUICoins() {
    if (textCoins) textCoins->text = std::to_string(Coins);
}

// XP counts towards 100: 45 shows "XP: 45%" and fills 0.45 of the image.
void CharacterValues::UpdateGUIXP() {
    if (textXP) textXP->text = fmt::format(fmt::runtime(PATTERN_XP), XP);
    if (imageLevelXP) imageLevelXP->SetFillAmount(static_cast<float>(XP) / 100.0f);
}

void CharacterValues::UpdateGUILevel() {
    if (textLevel) textLevel->text = std::to_string(Level);
}

// --- Skin and name ---

void CharacterValues::SetCowSkin(std::string_view cowSkinName) {
    // Our skin "materials" are the looks of the skin table, named by index after the prefix.
    const CowSkinLook* look = nullptr;
    if (cowSkinName.starts_with(P::PREFIX_BUTTON_COW_SKIN)) {
        const std::string_view digits = cowSkinName.substr(P::PREFIX_BUTTON_COW_SKIN.size());
        // Keeps std::stoi from throwing: an empty string has no number, and nine digits, at most
        // 999999999, still fit an int. A sign or a space fails the digit test.
        if (!digits.empty() && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            look = FindCowSkinLook(std::stoi(std::string(digits)));
    }
    // Reached for a wrong prefix, a malformed index and an index the table does not have; the coat
    // stays as it was.
    if (look == nullptr) {
        Log("cow skin: no material {}{}", SKIN_MATERIAL_FOLDER, cowSkinName);
        return;
    }
    ApplyCowSkinLook(*look, cowRenderer, cowPatchRenderers);
}

// Called on each load, so the field shows the stored name, or DEFAULT_COW_NAME when none is
// stored.
void CharacterValues::UpdateCharacterName() {
    if (inputFieldName == nullptr) return;
    inputFieldName->SetText(
        GetEngine().Module<Prefs>().GetString(P::PREF_COW_NAME, P::DEFAULT_COW_NAME));
}

void CharacterValues::OnEndEditCharacterName() {
    if (inputFieldName == nullptr) return;
    // Written at once but made durable only by the next save's flush.
    GetEngine().Module<Prefs>().SetString(P::PREF_COW_NAME, inputFieldName->GetText());
}

}  // namespace mb
