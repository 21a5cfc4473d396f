/*
 * Plays rewarded videos and pays for them. Play takes the first network's video if one is loaded
 * and otherwise falls back to the second network, which is the only choice on one store. A
 * completed video leads to GiveReward, and a video closed early or completed is followed by a
 * request for the next. Coins and sleep are paid in two steps, a full-screen panel and then its
 * button, while the free hint goes straight to a button in the scene. GiveReward also starts the
 * quiet period that holds interstitials back until Update ends it.
 */
#include <fmt/format.h>

#include "ads/ads.h"
#include "ads/ads_internal.h"
#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "core/pet_record.h"
#include "core/rewarded_video_button.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "ui/hint.h"

namespace mb {

namespace {

std::string WithValue(std::string_view pattern, int value) {
    std::string text(pattern);
    // The pattern must contain {0}; without it find gives npos and replace throws. "+ {0}%" with
    // 50 becomes "+ 50%".
    text.replace(text.find("{0}"), 3, std::to_string(value));
    return text;
}

}  // namespace

void VideoAdShow::Initialize() {
    CanShowInterstital = true;
    // Done for every store, since the second network is the only source in one build and the
    // fallback in the others.
    StartRoutine(AfterSecondNetworkStarts(&GetEngine(), [self = Handle<VideoAdShow>(this)] {
        if (VideoAdShow* v = self.Get()) v->LoadSecondNetworkVideo();
    }));
    if (!OnlySecondNetwork(GetEngine())) RequestRewardedAd();
    IsAdInitialized = true;
}

void VideoAdShow::LoadSecondNetworkVideo() {
    Handle<VideoAdShow> self = this;
    Networks(GetEngine())
        .NetworkB()
        .LoadRewarded(AdIds(GetEngine()).networkB.rewardedPlacementId,
                      [self](const AdOutcome& outcome) {
                          if (VideoAdShow* v = self.Get(); v && outcome.ok)
                              v->secondNetworkReady_ = true;
                      });
}

// A failed load is not retried: the next reward or the next Initialize asks again.
void VideoAdShow::RequestRewardedAd() {
    // Cleared before asking, so IsRewardAdLoaded says no until a load has succeeded.
    firstNetworkAdLoaded_ = false;
    Handle<VideoAdShow> self = this;
    Networks(GetEngine())
        .NetworkA()
        .LoadRewarded(AdIds(GetEngine()).networkA.rewardedUnitId, [self](const AdOutcome& outcome) {
            if (VideoAdShow* v = self.Get(); v && outcome.ok) v->firstNetworkAdLoaded_ = true;
        });
}

bool VideoAdShow::IsRewardAdLoaded() const {
    Engine& engine = GetEngine();
    // The flag stays set while a video is shown, until RequestRewardedAd clears it, so the network
    // is asked as well.
    return firstNetworkAdLoaded_ &&
           Networks(engine).NetworkA().IsRewardedLoaded(AdIds(engine).networkA.rewardedUnitId);
}

GameObject* VideoAdShow::MainRoot() {
    // The main root goes away with its scene while this component stays, so a dead handle is
    // replaced by a search by name.
    if (!main.Alive()) main = GetEngine().Find(MainPrefs::CLASS_OBJECT);
    return main.Get();
}

void VideoAdShow::PlayVideoReward(uint8_t reward) {
    // Called for its side effect: a dead `main` is looked up again before the video starts.
    MainRoot();
    Play(reward, true);
}

void VideoAdShow::PlayVideoAdFromAnotherScene(uint8_t reward) {
    Play(reward, false);
}

void VideoAdShow::Play(uint8_t reward, bool withHint) {
    // The network's answer carries only the result, so the kind of reward is kept here for
    // GiveReward to read when the video ends.
    RewardType = reward;
    Engine& engine = GetEngine();
    Ads& ads = Networks(engine);
    const AdsConfig& ids = AdIds(engine);
    Handle<VideoAdShow> self = this;
    if (!OnlySecondNetwork(engine)) {
        if (IsRewardAdLoaded()) {
            ads.NetworkA().ShowRewarded(ids.networkA.rewardedUnitId, [self](AdShowResult result) {
                VideoAdShow* v = self.Get();
                if (v == nullptr || result == AdShowResult::Failed) return;
                // A video closed early pays nothing, but it is spent all the same: without a
                // new one the "try again" hint could never come true.
                if (result == AdShowResult::Completed) v->GiveReward();
                v->RequestRewardedAd();
                Networks(v->GetEngine()).NetworkA().SetAppAudioMuted(false);
            });
            return;
        }
        if (!secondNetworkReady_) {
            // Neither network has a video. PlayVideoReward tells the player so with a hint;
            // PlayVideoAdFromAnotherScene ends here in silence.
            if (withHint)
                if (Hint* hint = engine.FindComponent<Hint>())
                    hint->ShowHint(hint->iconVideo, Hint::HINT_TEXT_NO_VIDEO);
            return;
        }
    }
    // Reached in two cases: the store has only this network, or the first network has no video and
    // this one has reported a loaded one.
    ads.NetworkB().ShowRewarded(ids.networkB.rewardedPlacementId, [self](AdShowResult result) {
        VideoAdShow* v = self.Get();
        if (v == nullptr || result == AdShowResult::Failed) return;
        if (result == AdShowResult::Completed) v->GiveReward();
        v->LoadSecondNetworkVideo();
    });
}

void VideoAdShow::GiveReward() {
    switch (RewardType) {
        case REWARD_PZ_FREE_HINT:
            // The button belongs to the scene and not to the ads object, so it is found by name
            // when the reward is due.
            if (GameObject* button = GetEngine().Find(RewardedVideoButton::REWARDED_BUTTON_NAME))
                if (auto* hintButton = button->GetComponent<RewardedVideoButton>())
                    hintButton->OnUserEarnedReward();
            break;
        case REWARD_FREE_SLEEP_PERCENT:
            // Nothing is paid yet. Pressing the panel's button pays, through
            // ReceiveRewardAndHideFullScreenSleepReawrd.
            if (GameObject* panel = rewardFullScreenSleepObj.Get()) panel->SetActive(true);
            if (Text* text = textRewardSleepValue.Get())
                text->text = WithValue(PATTERN_SLEEP_PLUS, SLEEP_REWARD_VALUE);
            break;
        case REWARD_FREE_COINS:
            if (GameObject* panel = rewardFullScreenObj.Get()) panel->SetActive(true);
            if (Text* text = textRewardValue.Get())
                text->text =
                    WithValue(PATTERN_COINS_PLUS, VideoAdCoinsManager::REWARDED_COINS_VALUE);
            break;
        default:
            Log("rewarded video: no reward of kind {}", RewardType);
            break;
    }
    // From here IShowAfter drops its interstitials. This holds for each kind of reward, even one
    // the switch does not know.
    CanShowInterstital = false;
}

GameObject* VideoAdShow::TakeReward(const Handle<GameObject>& panel) {
    GameObject* shown = panel.Get();
    if (shown == nullptr || !shown->ActiveSelf()) return nullptr;
    // Hidden before anything is paid, so a second press finds the panel inactive and gets null:
    // the 40 coins come once.
    shown->SetActive(false);
    return MainRoot();
}

void VideoAdShow::ReceiveRewardAndHideFullScreenCoinsReawrd() {
    GameObject* root = TakeReward(rewardFullScreenObj);
    if (root == nullptr) return;
    if (auto* record = root->GetComponent<PetRecord>())
        record->UpdateCoins(VideoAdCoinsManager::REWARDED_COINS_VALUE, true);
    if (auto* audio = root->GetComponent<CharacterAudioManager>()) audio->Play(audio->audioBuy);
}

void VideoAdShow::ReceiveRewardAndHideFullScreenSleepReawrd() {
    GameObject* root = TakeReward(rewardFullScreenSleepObj);
    if (root == nullptr) return;
    if (auto* record = root->GetComponent<PetRecord>()) {
        record->UpdateSleepPercent(SLEEP_REWARD_VALUE, true);
        // Coins are saved by the next frame; a need only with the periodic save, so a paid
        // reward is kept at once: a kill right after the tap must not take it back.
        record->Save(GetEngine().Module<Prefs>(), GetEngine().Module<Runtime>().Now());
    }
    // Empty until the main scene sets it, and calling an empty std::function throws.
    if (wakeCow) wakeCow();
}

void VideoAdShow::Update() {
    if (CanShowInterstital) return;
    timer += GetEngine().DeltaTime();
    // More than 20 is needed: with frames of half a second, frame 40 gives exactly 20 and frame 41
    // ends the quiet period.
    if (timer > REQUEST_AD_DELAY) {
        CanShowInterstital = true;
        timer = 0;
    }
}

}  // namespace mb
