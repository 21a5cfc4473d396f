/*
 * Offers a hint video on a click and pays the hint later, when the video is reported as earned, so
 * the click itself grants nothing.
 */
#include "core/rewarded_video_button.h"

#include "core/ad_requests.h"
#include "core/game_switcher_operations.h"
#include "core/stored_numbers.h"
#include "platform/engine/engine.h"
#include "platform/store/prefs.h"

namespace mb {

void RewardedVideoButton::OnClick() {
    GameSwitcherOperations* ops = gameSwitcherOperations.Get();
    if (ops != nullptr && ops->IsVideoAdLoaded())
        ops->PlayVideoAd(RewardKinds::REWARD_PZ_FREE_HINT);
    else if (showToast)
        showToast(TEXT_AD_NOT_AVAILABLE, NOT_AVAILABLE_SECONDS);
    if (playButtonSound) playButtonSound();
}

void RewardedVideoButton::OnUserEarnedReward() {
    if (addHints) {
        addHints(REWARD_HINTS);
    } else {
        // Without addHints the stored count is raised here. A missing key counts as 5, so a first
        // reward stores 6; at the top of the int range the count stays put.
        Prefs& prefs = GetEngine().Module<Prefs>();
        const int hints = prefs.GetInt(PREF_HINT, DEFAULT_HINTS);
        prefs.SetInt(PREF_HINT, SaturatingAdd(hints, int64_t{REWARD_HINTS}));
    }
    if (showToast) showToast(ReceivedText(REWARD_HINTS), RECEIVED_SECONDS);
}

std::string RewardedVideoButton::ReceivedText(int hints) {
    return "You've received " + std::to_string(hints) + " hint";
}

}  // namespace mb
