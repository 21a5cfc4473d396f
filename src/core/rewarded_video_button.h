// The puzzle's free-hint button: a rewarded video for one hint when a video is ready, a toast
// saying to wait when none is. The ads find the button by its object name to pay the hint, so
// the object carrying it must be named REWARDED_BUTTON_NAME. The puzzle hands over its toast, its
// button sound and, if it keeps the hint count itself, how to add to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameSwitcherOperations;

class RewardedVideoButton : public Component {
  public:
    static constexpr std::string_view REWARDED_BUTTON_NAME = "RewardedButton";
    static constexpr std::string_view TEXT_AD_NOT_AVAILABLE =
        "Ad is not available now, please wait..";
    static constexpr float NOT_AVAILABLE_SECONDS = 1.5f;
    static constexpr float RECEIVED_SECONDS = 3;
    static constexpr int REWARD_HINTS = 1;
    // The puzzle's stored hint count and its value before the first start.
    static constexpr std::string_view PREF_HINT = "hint";
    static constexpr int DEFAULT_HINTS = 5;

    Handle<GameSwitcherOperations> gameSwitcherOperations;
    std::function<void(std::string_view text, float seconds)> showToast;
    std::function<void()> playButtonSound;
    // Empty: the stored count PREF_HINT is raised.
    std::function<void(int hints)> addHints;

    void OnClick();
    // Run by the ads when a hint video was watched to the end.
    void OnUserEarnedReward();

    // "You've received 1 hint".
    static std::string ReceivedText(int hints);
};

}  // namespace mb
